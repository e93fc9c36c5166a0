/*
 * Builds the title screen from a layout file and turns its taps into scene changes, a sound switch
 * and two panels. init() looks up the widgets once and keeps pointers that may be null, so the
 * later methods test them before use. Play, story and quit are handed to SceneFlow, while sound,
 * help and the exit question are dealt with on the layer itself. The sound setting is read from
 * the settings each time instead of being copied into a field.
 */
#include "menus/FirstScene.h"

#include "app/SceneFlow.h"
#include "app/SettingsKeys.h"
#include "armature/Armature.h"
#include "armature/ArmatureAnimation.h"
#include "audio/AudioEngine.h"
#include "automation/DumpValue.h"
#include "base/Create.h"
#include "director/Director.h"
#include "menus/AboutLayer.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "ui/LayoutReader.h"

using namespace engine;

namespace {

constexpr const char* kLayoutFile = "ZQV_UI/ZQV_UI_firstScene.ExportJson";
constexpr const char* kArmature = "ZQV_Effect_firstScene_Armature";

// Returns null when the armature can't be created, and the caller stores that null; the timers and
// the dump check for it. Both title armatures share one place and z order and differ only in the
// movement they play.
Armature* titleArmature(Node* owner, int movement) {
    Armature* armature = Armature::create(kArmature);
    if (!armature) return nullptr;
    armature->setPosition(240, 400);
    owner->addChild(armature, 100);
    armature->getAnimation()->playWithIndex(movement);
    return armature;
}

} // namespace

// Hands back a scene even when the layer fails to initialise; it is then empty, and isSettled()
// answers false for it.
Scene* FirstScene::scene() {
    Scene* scene = Scene::create();
    if (FirstScene* layer = create()) scene->addChild(layer);
    return scene;
}

FirstScene* FirstScene::create() {
    return initAndAutorelease(new FirstScene());
}

bool FirstScene::isSettled() {
    engine::Director& director = engine::Director::instance();
    engine::Scene* running = director.getRunningScene();
    // The child count is tested before front() because an empty scene has no first child. The cast
    // works because scene() adds the title layer as the first child.
    return running && !director.isInTransition() && running->getChildrenCount() > 0 &&
           dynamic_cast<FirstScene*>(running->getChildren().front());
}

bool FirstScene::init() {
    if (!Layer::init()) return false;
    if (Sprite* bg = Sprite::create("FirstScenceAnimation_bg.jpg")) {
        bg->setPosition(240, 400);
        addChild(bg);
    }
    layout_ = MenuLayout::load(this, kLayoutFile);
    buttonStart_ = MenuLayout::wire(layout_, "Button_start", this, &FirstScene::buttonPlayCallback);
    MenuLayout::wire(layout_, "Button_juqing", this, &FirstScene::buttonInsetCallback);
    buttonSound_ = MenuLayout::wire(layout_, "Button_sound", this, &FirstScene::buttonSoundCallback);
    MenuLayout::wire(layout_, "Button_about", this, &FirstScene::buttonAboutCallback);
    MenuLayout::wire(layout_, "Button_Y", this, &FirstScene::buttonYCallback);
    MenuLayout::wire(layout_, "Button_N", this, &FirstScene::buttonNCallback);
    // These lookups and the button wiring above go through layout_, so they come before the exit
    // panel is moved out of it onto this layer.
    panelHelp_ = MenuLayout::find(layout_, "Panel_help");
    panelGameExit_ = MenuLayout::find(layout_, "Panel_gameExit");
    MenuLayout::moveOnto(panelGameExit_, this, 200);
    bool sound = getSetting(BoolSetting::sound);
    if (sound) MenuLayout::playMusic("sound/menu.mp3");
    showSoundPicture(sound);
    armature1_ = titleArmature(this, 0);
    armature2_ = titleArmature(this, 1);
    // Each timer starts its movement again from index 0 or 1, whether or not the previous run has
    // ended.
    schedule(&FirstScene::playAnimation1, 3.0f);
    schedule(&FirstScene::playAnimation2, 5.0f);
    MenuLayout::onBackKey(this, [this] { onKeyReleased(); });
    return true;
}

void FirstScene::onExit() {
    Layer::onExit();
    ui::LayoutReader::destroyInstance();
}

void FirstScene::showSoundPicture(bool on) {
    if (buttonSound_)
        buttonSound_->loadTextureNormal(on ? "firstScene/sound_on.png" : "firstScene/sound_off.png", ui::TextureType::Frame);
}

void FirstScene::playAnimation1(float) {
    if (armature1_) armature1_->getAnimation()->playWithIndex(0);
}

void FirstScene::playAnimation2(float) {
    if (armature2_) armature2_->getAnimation()->playWithIndex(1);
}

void FirstScene::buttonPlayCallback(Ref*, MenuLayout::TouchType type) {
    // Only the end of a touch counts, here and in the other button callbacks; otherwise one tap
    // would act on its press as well as its release.
    if (type != MenuLayout::TouchType::Ended) return;
    MenuLayout::playButtonSound();
    SceneFlow::titlePlay();
}

void FirstScene::buttonInsetCallback(Ref*, MenuLayout::TouchType type) {
    if (type != MenuLayout::TouchType::Ended) return;
    MenuLayout::playButtonSound();
    SceneFlow::titleStory();
}

void FirstScene::buttonSoundCallback(Ref*, MenuLayout::TouchType type) {
    if (type != MenuLayout::TouchType::Ended) return;
    // The new value is saved before any audio call, so code that reads the setting already sees
    // it. Music has to be started here when switching on, because init() starts it only if sound
    // was on when the title opened. Switching off stops effects and music and plays no click.
    bool on = !getSetting(BoolSetting::sound);
    setSetting(BoolSetting::sound, on);
    AudioEngine& audio = AudioEngine::shared();
    if (on) {
        MenuLayout::playButtonSound();
        MenuLayout::playMusic("sound/menu.mp3");
    } else {
        audio.stopAllEffects();
        audio.stopBackgroundMusic();
    }
    showSoundPicture(on);
}

void FirstScene::buttonAboutCallback(Ref*, MenuLayout::TouchType type) {
    if (type != MenuLayout::TouchType::Ended) return;
    MenuLayout::playButtonSound();
    // One panel at a time: a second tap while it is up adds no second one.
    if (getChildByName("AboutLayer")) return;
    if (panelHelp_) panelHelp_->setVisible(true);
    // The name given here is the one the check above searches for; if the two differ, each tap
    // stacks another panel.
    if (AboutLayer* about = AboutLayer::create(this)) addChild(about, 100, "AboutLayer");
}

void FirstScene::buttonYCallback(Ref*, MenuLayout::TouchType type) {
    if (type == MenuLayout::TouchType::Ended) SceneFlow::titleQuit();
}

void FirstScene::buttonNCallback(Ref*, MenuLayout::TouchType type) {
    if (type == MenuLayout::TouchType::Ended && panelGameExit_) panelGameExit_->setVisible(false);
}

void FirstScene::onKeyReleased() {
    // Back only ever shows the panel: pressing it again changes nothing, and it takes the N button
    // to hide it.
    if (panelGameExit_) panelGameExit_->setVisible(true);
}

void FirstScene::dumpFields(DumpValue& out) const {
    out.set("sound", DumpValue::boolean(getSetting(BoolSetting::sound)));
    out.set("helpShown", DumpValue::boolean(panelHelp_ && panelHelp_->isVisible()));
    out.set("aboutShown", DumpValue::boolean(getChildByName("AboutLayer") != nullptr));
    out.set("exitShown", DumpValue::boolean(panelGameExit_ && panelGameExit_->isVisible()));
    DumpValue movements = DumpValue::array();
    // A missing armature still pushes an empty value, so the array keeps two entries and the
    // second is always armature2_.
    for (Armature* armature : {armature1_, armature2_}) {
        movements.push(armature ? DumpValue::integer(armature->getAnimation()->getCurrentMovementIndex()) : DumpValue());
    }
    out.set("armatures", std::move(movements));
}
