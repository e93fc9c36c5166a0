// Character selection.
#include "menus/SeclectBearScene.h"

#include "actions/Animate.h"
#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/MoveTo.h"
#include "actions/RepeatForever.h"
#include "actions/Sequence.h"
#include "app/CoinText.h"
#include "app/GameFlags.h"
#include "app/SceneFlow.h"
#include "app/SettingsKeys.h"
#include "armature/Armature.h"
#include "armature/ArmatureAnimation.h"
#include "audio/AudioEngine.h"
#include "base/Create.h"
#include "base/RefPtr.h"
#include "cache/AnimationCache.h"
#include "director/Director.h"
#include "input/EventDispatcher.h"
#include "input/EventListenerTouchOneByOne.h"
#include "input/Touch.h"
#include "menus/MenuLayout.h"
#include "player/MainRoleRoster.h"
#include "player/MainRole_Armature.h"
#include "scene/ParticleSystem.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/LayoutReader.h"
#include "ui/TextAtlas.h"

#include <array>

using namespace engine;
using TouchType = ui::Widget::TouchEventType;

namespace {

constexpr const char* kLayout = "ZQV_UI/ZQV_UI_selectBear.ExportJson";
constexpr const char* kShowcase = "ZQV_Effect_ShowCar_Armature";
constexpr Vec2 kShowcaseHome{240, 310};
// Both places lie 640 points from home (240 - 640 and 240 + 640), so the leaving and the arriving
// vehicle move at the same speed.
constexpr Vec2 kShowcaseLeft{-400, 310};
constexpr Vec2 kShowcaseRight{880, 310};
constexpr float kSlideSeconds = 0.3f;
/// Character 4's showcase: the movement after its arrival, and its exhausts' tags.
constexpr int kDRNRunMovement = 4;
// DRNAnimationEvent() puts these tags on the exhausts so that slide() can find and remove them.
constexpr int kExhaustTags[2] = {101, 102};

/// The line each character says when it becomes the choice.
constexpr std::array<const char*, 4> kVoices = {"sound/MLSpeak.mp3", "sound/PYSpeak.mp3", "sound/KVSpeak.mp3",
                                                "sound/bossDead.mp3"};

bool soundOn() {
    return getSetting(BoolSetting::sound);
}

} // namespace

Scene* SeclectBearScene::scene() {
    Scene* scene = Scene::create();
    // Without a layer the caller still gets a scene, an empty one, and not null.
    if (SeclectBearScene* layer = initAndAutorelease(new SeclectBearScene())) scene->addChild(layer);
    return scene;
}

// Gives null when the layout is missing, the name is not in it or the widget is of another type,
// so callers test the result. The search covers the layout only: a widget that lift() has moved
// onto the layer is no longer found here.
template <class T> T* SeclectBearScene::widget(const char* name) const {
    return layout ? dynamic_cast<T*>(ui::seekWidgetByName(layout, name)) : nullptr;
}

bool SeclectBearScene::init() {
    if (!Layer::init()) return false;
    if (Sprite* picture = Sprite::create("beijing.jpg")) {
        picture->setPosition(240, 400);
        addChild(picture);
    }
    // The music stops here, and this flag tells the level map's init() to start its own again.
    isReplayBGM = true;
    AudioEngine::shared().stopBackgroundMusic();
    layout = ui::LayoutReader::shared().widgetFromFile(kLayout);
    if (!layout) return false;
    addChild(layout);
    auto wire = [this](const char* name, void (SeclectBearScene::*handler)(Ref*, TouchType)) {
        if (auto* button = widget<ui::Button>(name))
            button->addTouchEventListener([this, handler](Ref* s, TouchType t) { (this->*handler)(s, t); });
    };
    // Play is wired on the first run too; the other buttons get their handlers only once the
    // tutorial is done.
    wire("Button_play", &SeclectBearScene::buttonPlayCallback);
    tutorialDone = getSetting(BoolSetting::isGuide);
    if (tutorialDone) {
        wire("Button_pintu", &SeclectBearScene::buttonPintuCallback);
        wire("Button_back", &SeclectBearScene::buttonBackCallback);
        wire("Button_right", &SeclectBearScene::buttonRightCallback);
        wire("Button_left", &SeclectBearScene::buttonLeftCallback);
        // The arrows are lifted after they are wired, because wire() looks them up in the layout
        // and would not find them afterwards.
        lift("Button_right", 100);
        lift("Button_left", 100);
        listenForSwipes();
        MenuLayout::onKeyReleased(this, [this](KeyCode code, Event* event) { onKeyReleased(code, event); });
    } else {
        if (auto* play = widget<ui::Button>("Button_play")) play->setTouchEnabled(false);
        // Run as an action, so the first step comes after init() has finished building the scene
        // and not in the middle of it.
        runAction(CallFunc::create([this] { tutorialStep(); }));
    }
    if (auto* money = widget<ui::TextAtlas>("Label_money")) money->setString(coinText(getSetting(IntSetting::money)));
    if (auto* life = widget<ui::TextAtlas>("lifeNum")) life->setString(std::to_string(getSetting(IntSetting::life)));
    if (auto* bombs = widget<ui::TextAtlas>("dazhaoNum")) bombs->setString(std::to_string(getSetting(IntSetting::daZhaoNum)));
    if (auto* shields = widget<ui::TextAtlas>("huDunNum")) shields->setString(std::to_string(getSetting(IntSetting::hudunNum)));
    schedule(&SeclectBearScene::pintuAnimation, 0.15f);
    // Sparkles circling the album button.
    struct Round {
        Vec2 start, corner, end;
        float first, second;
    };
    for (const Round& round :
         {Round{{332, 630}, {454, 630}, {446, 554}, 1.0f, 0.667f}, Round{{446, 554}, {340, 554}, {332, 630}, 1.0f, 0.66f}}) {
        ParticleSystem* sparkles = ParticleSystem::create("xingxing.plist");
        if (!sparkles) continue;
        sparkles->setPosition(round.start);
        addChild(sparkles, 10);
        sparkles->runAction(RepeatForever::create(
            Sequence::create(MoveTo::create(round.first, round.corner), MoveTo::create(round.second, round.end))));
    }
    // Read before the picture, the dots, the showcase and the preview are set up, since all of
    // them go by bearIndex.
    bearIndex = getSetting(IntSetting::bearIndex);
    setSetting(IntSetting::bearIndex, bearIndex);
    showBearPicture();
    setDianVisible();
    if (Armature* onScreen = Armature::create(kShowcase)) {
        onScreen->setPosition(kShowcaseHome);
        addChild(onScreen, 10, kShowcaseOnScreen);
        startShowcase(onScreen);
    }
    if (Armature* spare = Armature::create(kShowcase)) {
        // No movement is started on the spare. slide() gives it a new place and a movement before
        // it comes into view.
        spare->setPosition({800, 310});
        addChild(spare, 10, kShowcaseSpare);
    }
    setMainRoleVisible();
    return true;
}

void SeclectBearScene::onExit() {
    Layer::onExit();
    ui::LayoutReader::destroyInstance();
}

// A fresh listener each time: the touch that swiped stays with the removed one, so holding the
// finger down after a slide never slides again.
void SeclectBearScene::listenForSwipes() {
    swipeListener = EventListenerTouchOneByOne::create();
    // onTouchBegan() accepts every touch, so with swallowing on, a touch that gets here goes no
    // further to the listeners behind this one.
    swipeListener->setSwallowTouches(true);
    swipeListener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    swipeListener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    swipeListener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    swipeListener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(swipeListener, this);
}

// Off until the slide ends. Play, turned off when the swiping touch began, comes back then: the
// removed listener never hears that touch end.
void SeclectBearScene::stopSwipes() {
    // An arrow touched during a slide gets here with the listener already gone.
    if (!swipeListener) return;
    Director::instance().getEventDispatcher().removeEventListener(swipeListener);
    // The dispatcher held the listener, so the pointer must not outlive the removal. Null also
    // tells swipesAgain() that a new listener is due.
    swipeListener = nullptr;
}

void SeclectBearScene::swipesAgain() {
    // Keeps swipes out of the tutorial and makes sure that there is never more than one listener
    // at a time.
    if (!tutorialDone || swipeListener) return;
    listenForSwipes();
    if (auto* play = widget<ui::Button>("Button_play")) play->setTouchEnabled(true);
}

// Moves a widget out of the layout while it keeps its place on the screen. From then on widget()
// cannot find it; it has to be fetched as a child of this layer, as setArrowsEnabled() does.
ui::Widget* SeclectBearScene::lift(const char* name, int z) {
    ui::Widget* w = widget<ui::Widget>(name);
    if (!w) return nullptr;
    // The parent may hold the last reference, so without this one the widget could be destroyed
    // between its removal and addChild().
    RefPtr<ui::Widget> keep(w);
    // Taken while the widget still has its parent: its position is in the parent's coordinates and
    // goes through world space into this layer's.
    Vec2 at = w->getParent()->convertToWorldSpace(w->getPosition());
    w->removeFromParentAndCleanup(false);
    w->setPosition(convertToNodeSpace(at));
    addChild(w, z);
    return w;
}

// Plays the showcase's movement for the current character; character 4's arrival hands over to
// its running movement with exhausts.
void SeclectBearScene::startShowcase(Armature* showcase) {
    ArmatureAnimation* animation = showcase->getAnimation();
    // Characters count from 1 and movements from 0, so characters 1 to 4 play movements 0 to 3.
    // Movement 4 is the one character 4 goes on to.
    animation->playWithIndex(bearIndex - 1);
    if (bearIndex == 4) {
        animation->setMovementEventCallFunc(
            [this](Armature* a, MovementEventType type, const std::string& id) { DRNAnimationEvent(a, type, id); });
    }
}

void SeclectBearScene::DRNAnimationEvent(Armature* armature, MovementEventType type, const std::string&) {
    // The start of a movement is reported as well and must not count as an arrival. The end counts
    // whether or not the movement loops.
    if (type != MovementEventType::Complete && type != MovementEventType::LoopComplete) return;
    if (bearIndex == 4) {
        for (int side = 0; side < 2; ++side) {
            Sprite* exhaust = Sprite::create();
            if (Animation* tail = AnimationCache::shared().getAnimation("DRNTailAnimation"))
                exhaust->runAction(Animate::create(tail));
            // One exhaust on each side, 20 points from the middle and 75 below, converted because
            // children are placed in the armature's content coordinates.
            exhaust->setPosition(armature->armatureToContent({side == 0 ? -20.0f : 20.0f, -75}));
            armature->addChild(exhaust, 1, kExhaustTags[side]);
        }
        armature->getAnimation()->playWithIndex(kDRNRunMovement);
    }
    // The handler serves one arrival only. If it stayed, each completed round of the running
    // movement would add two more exhausts and start the movement again.
    armature->getAnimation()->setMovementEventCallFunc({});
}

// Replaces the preview as a whole, since each character has its own role object. Called from
// init() and on every slide, after bearIndex has been set, because both the role and the voice
// line depend on it.
void SeclectBearScene::setMainRoleVisible() {
    Node* panel = widget<ui::Widget>("Panel_9_0");
    if (!panel) return;
    // The weak pointer gives null if the old preview has already been destroyed, and then there is
    // nothing to remove.
    if (MainRole_Armature* old = preview.get()) old->removeFromParentAndCleanup(true);
    preview = MainRoleRoster::createPreview(panel, bearIndex);
    if (MainRole_Armature* role = preview.get()) role->schedule(&MainRole_Armature::showLayerattack1);
    if (soundOn()) {
        AudioEngine& audio = AudioEngine::shared();
        // Cuts off the line of the character before, so that quick changes do not make the voices
        // overlap.
        audio.stopAllEffects();
        // bearIndex must be from 1 to 4 here, as the table has four entries and the access is
        // unchecked.
        audio.playEffect(kVoices[size_t(bearIndex - 1)]);
    }
}

void SeclectBearScene::showBearPicture() {
    if (auto* bear = widget<ui::ImageView>("bear"))
        bear->loadTexture(MenuLayout::numbered("selectBearScene/showBear%d.png", bearIndex), ui::TextureType::Frame);
}

void SeclectBearScene::setDianVisible() {
    for (int n = 1; n <= 4; ++n) {
        if (auto* dot = widget<ui::Widget>(MenuLayout::numbered("dian%d", n).c_str())) dot->setVisible(n == bearIndex);
    }
}

void SeclectBearScene::pintuAnimation(float) {
    // Runs 1, 2, 3, 4 and back to 1, as 4 % 4 + 1 = 1. The frame is advanced before it is shown,
    // so the first call shows frame 2.
    pintuFrame = pintuFrame % 4 + 1;
    if (auto* album = widget<ui::Button>("Button_pintu"))
        album->loadTextureNormal(MenuLayout::numbered("pintu0%d.png", pintuFrame), ui::TextureType::Frame);
}

void SeclectBearScene::leftCallback() {
    slide(-1);
}

void SeclectBearScene::RightCallback() {
    slide(+1);
}

// Changes the choice at once and lets the picture follow: index, preview, picture, dots and the
// saved setting are all up to date before the vehicles start to move. The two showcases then trade
// places, the spare coming in as the new character while the other leaves, and they swap tags at
// the end so that the next slide finds them in their new parts.
void SeclectBearScene::slide(int step) {
    auto* onScreen = dynamic_cast<Armature*>(getChildByTag(kShowcaseOnScreen));
    auto* spare = dynamic_cast<Armature*>(getChildByTag(kShowcaseSpare));
    if (bearIndex == 4 && onScreen) {
        // The same armature comes back later as the spare for another character, which must not
        // carry these exhausts.
        for (int tag : kExhaustTags) {
            if (Node* exhaust = onScreen->getChildByTag(tag)) exhaust->removeFromParentAndCleanup(true);
        }
    }
    // Wraps at both ends: from 4 a step of +1 gives (3 + 1 + 4) % 4 + 1 = 1, and from 1 a step of
    // -1 gives (0 - 1 + 4) % 4 + 1 = 4. The added 4 keeps the remainder from going negative.
    bearIndex = (bearIndex - 1 + step + 4) % 4 + 1;
    ++slides;
    setMainRoleVisible();
    showBearPicture();
    setDianVisible();
    setSetting(IntSetting::bearIndex, bearIndex);
    // With no vehicles to move there is no end of a slide to wait for, so swipes have to come back
    // right here or they would stay off.
    if (!onScreen || !spare) {
        swipesAgain();
        return;
    }
    // An arrow touched in the middle of a slide finds the tags not yet swapped. The sequences
    // stopped here never reach their final calls, so the new ones below take over both the swap
    // and the return of swipes.
    onScreen->stopAllActions();
    spare->stopAllActions();
    // A vehicle on its way out must not report an arrival any more, or it could grow exhausts
    // while leaving.
    onScreen->getAnimation()->setMovementEventCallFunc({});
    // The next character comes in from the right and the previous one from the left; the old
    // vehicle leaves on the opposite side.
    spare->setPosition(step > 0 ? kShowcaseRight : kShowcaseLeft);
    startShowcase(spare);
    spare->runAction(Sequence::create(MoveTo::create(kSlideSeconds, kShowcaseHome),
                                      CallFunc::create([spare] { spare->setTag(kShowcaseOnScreen); })));
    onScreen->runAction(Sequence::create(MoveTo::create(kSlideSeconds, step > 0 ? kShowcaseLeft : kShowcaseRight),
                                         CallFunc::create([this, onScreen] {
                                             onScreen->setTag(kShowcaseSpare);
                                             swipesAgain();
                                         })));
}

bool SeclectBearScene::onTouchBegan(Touch* touch, Event*) {
    touchStart = touch->getLocation();
    // Play takes no touch while a finger is down for a possible swipe. onTouchEnded() gives it
    // back, or swipesAgain() if the touch became a slide.
    if (auto* play = widget<ui::Button>("Button_play")) play->setTouchEnabled(false);
    return true;
}

void SeclectBearScene::onTouchMoved(Touch* touch, Event*) {
    // Measured from where the touch began, not from the last move, so a slow drag counts as well.
    // A drag to the right goes to the previous character; exactly 50 points does nothing yet.
    float dx = touch->getLocation().x - touchStart.x;
    if (dx > kSwipe) {
        // Must come before the slide: without vehicles slide() calls swipesAgain() at once, and
        // that does nothing while the old listener is still set.
        stopSwipes();
        leftCallback();
    } else if (dx < -kSwipe) {
        stopSwipes();
        RightCallback();
    }
}

void SeclectBearScene::onTouchEnded(Touch*, Event*) {
    if (auto* play = widget<ui::Button>("Button_play")) play->setTouchEnabled(true);
}

void SeclectBearScene::onTouchCancelled(Touch* touch, Event* event) {
    onTouchEnded(touch, event);
}

void SeclectBearScene::arrow(TouchType type, int step) {
    if (type != TouchType::Ended) return;
    MenuLayout::playButtonSound();
    stopSwipes();
    slide(step);
}

void SeclectBearScene::buttonLeftCallback(Ref*, TouchType type) {
    arrow(type, -1);
}

void SeclectBearScene::buttonRightCallback(Ref*, TouchType type) {
    arrow(type, +1);
}

void SeclectBearScene::setArrowsEnabled(bool enabled) {
    // During the tutorial the arrows are still inside the layout and tutorialStep() has turned
    // them off. Afterwards they are children of this layer, hence the search by child name.
    if (!tutorialDone) return;
    for (const char* name : {"Button_left", "Button_right"}) {
        if (auto* button = dynamic_cast<ui::Widget*>(getChildByName(name))) button->setTouchEnabled(enabled);
    }
}

void SeclectBearScene::buttonPlayCallback(Ref*, TouchType type) {
    Node* highlight = widget<ui::Widget>("Panel_touch");
    switch (type) {
    case TouchType::Began:
        if (highlight) highlight->setVisible(true);
        // The arrows are off while Play is held, so the choice cannot change under the finger; a
        // cancelled press turns them on again.
        setArrowsEnabled(false);
        break;
    case TouchType::Canceled:
        if (highlight) highlight->setVisible(false);
        setArrowsEnabled(true);
        break;
    case TouchType::Ended:
        MenuLayout::playButtonSound();
        setSetting(IntSetting::bearIndex, bearIndex);
        // Play itself is in the list, so a second tap cannot leave the scene twice.
        for (const char* name : {"Button_play", "Button_pintu", "Button_back"}) {
            if (auto* button = widget<ui::Widget>(name)) button->setTouchEnabled(false);
        }
        setArrowsEnabled(false);
        playCallBack();
        break;
    case TouchType::Moved:
        break;
    }
}

void SeclectBearScene::playCallBack() {
    if (auto* panel = widget<ui::Widget>("Panel_9_0")) panel->setVisible(false);
    SceneFlow::bearPlay();
}

void SeclectBearScene::backToMap() {
    if (auto* panel = widget<ui::Widget>("Panel_9_0")) panel->setVisible(false);
    SceneFlow::bearBack();
}

void SeclectBearScene::buttonBackCallback(Ref*, TouchType type) {
    if (type != TouchType::Ended) return;
    MenuLayout::playButtonSound();
    backToMap();
}

// Hooked up only when the tutorial is done, so the Back key does nothing here on the first run.
void SeclectBearScene::onKeyReleased(KeyCode code, Event*) {
    if (code == KeyCode::Back) backToMap();
}

void SeclectBearScene::buttonPintuCallback(Ref*, TouchType type) {
    if (type != TouchType::Ended) return;
    MenuLayout::playButtonSound();
    if (auto* panel = widget<ui::Widget>("Panel_9_0")) panel->setVisible(false);
    SceneFlow::bearPictures();
}

// The first run: the monkey's speech, then the hint at Play, the only button that works (the
// others are unwired and take no touch either).
void SeclectBearScene::tutorialStep() {
    for (const char* name : {"Button_back", "Button_pintu", "Button_left", "Button_right"}) {
        if (auto* button = widget<ui::Widget>(name)) button->setTouchEnabled(false);
    }
    if (auto* guide = widget<ui::Widget>("Panel_guide1")) guide->setVisible(true);
    if (auto* bubble = widget<ui::Widget>("MLSpeakBg")) bubble->setVisible(true);
    runAction(Sequence::create(DelayTime::create(3), CallFunc::create([this] {
                                   if (auto* bubble = widget<ui::Widget>("MLSpeakBg")) bubble->setVisible(false);
                                   // Lifted to 2000, above the second guide panel at 1000, so the
                                   // monkey stays in front of it.
                                   if (ui::Widget* monkey = lift("monkey", 2000)) monkey->setVisible(true);
                                   if (auto* guide = widget<ui::Widget>("Panel_guide1")) guide->setVisible(false);
                                   if (ui::Widget* guide = lift("Panel_guide2", 1000)) guide->setVisible(true);
                                   // init() turned Play off; this is where the first run gets it
                                   // back, three seconds after the speech began.
                                   if (auto* play = widget<ui::Button>("Button_play")) play->setTouchEnabled(true);
                               })));
}
