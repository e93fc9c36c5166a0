// The win overlay.
#include "battle/WinLayer.h"

#include "actions/CallFunc.h"
#include "actions/FadeIn.h"
#include "actions/MoveTo.h"
#include "actions/RepeatForever.h"
#include "actions/RotateBy.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "actions/Spawn.h"
#include "app/CoinText.h"
#include "app/GameFlags.h"
#include "app/SceneFlow.h"
#include "app/SettingsKeys.h"
#include "audio/AudioEngine.h"
#include "base/Create.h"
#include "battle/MainScene.h"
#include "field/Shake.h"
#include "menus/MenuLayout.h"
#include "replay/KeepReplayButton.h"
#include "scene/Sprite.h"
#include "ui/ImageView.h"
#include "ui/TextAtlas.h"

using namespace engine;

namespace {

// recordGame() does not advance past this level, so winning it leaves both level settings as they
// are.
constexpr int kLastLevel = 6;
// The count-up shows the battle's coins in about this many frames.
constexpr int kCountUpFrames = 120;

} // namespace

WinLayer* WinLayer::create(MainScene* scene) {
    return initAndAutorelease(new WinLayer(scene));
}

bool WinLayer::init() {
    if (!initWithColor(Color4B(0, 0, 0, 100))) return false;
    // Read once and captured by the landing callback below, so the win sound and the stamp's sound
    // follow the same value even if the setting changes in between.
    bool sound = getSetting(BoolSetting::sound);
    if (sound) {
        AudioEngine::shared().stopBackgroundMusic();
        AudioEngine::shared().playEffect("sound/win.mp3");
    }
    ui::Widget* layout = MenuLayout::load(this, "ZQV_UI/ZQV_UI_win.ExportJson");
    glowImage = MenuLayout::find<ui::ImageView>(layout, "guang");
    if (glowImage) {
        glowImage->loadTexture("guang.png");
        glowImage->runAction(RepeatForever::create(RotateBy::create(5, 360)));
    }
    MenuLayout::wire(layout, "Button_again", this, &WinLayer::buttonAgainCallback);
    if (ui::Button* growup = MenuLayout::wire(layout, "Button_growup", this, &WinLayer::buttonGrowupCallback)) {
        growup->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(0.3f, 1.2f), ScaleTo::create(0.3f, 1.0f))));
    }
    coinLabel = MenuLayout::find<ui::TextAtlas>(layout, "baoshiNum");
    // The overlay adds itself to the scene, so the caller of create() must not add it again.
    scene->addChild(this, 10001);
    isReplayBGM = true;
    KeepReplayButton::addTo(this, scene);

    stamp = Sprite::create("win_S.png");
    if (stamp) {
        stamp->setPosition(156, 473);
        stamp->setScale(3);
        stamp->setOpacity(0);
        addChild(stamp, 6);
        // This runs after the half-second spawn below has finished, when the stamp is at full size
        // and opacity. The shake runs on the whole layer, not on the stamp alone.
        auto landed = CallFunc::create([this, sound] {
            if (sound) AudioEngine::shared().playEffect("sound/win1.mp3");
            runAction(Shake::create(0.5f, 5, true));
        });
        stamp->runAction(Sequence::create(
            Spawn::create(FadeIn::create(0.5f), MoveTo::create(0.5f, Vec2(256, 373)), ScaleTo::create(0.5f, 1.0f)), landed));
    }

    coinTarget = scene->moneyEarned;
    coinShown = 0;
    // Integer division, with a floor of 1 so that small sums still move. 600 coins give a step of
    // 5 and take 120 frames, 50 coins count one by one in 50 frames, and 239 coins also get step 1
    // and take 239.
    coinStep = coinTarget >= kCountUpFrames ? coinTarget / kCountUpFrames : 1;
    if (coinLabel) coinLabel->setString(coinText(0));
    // Saving happens while the overlay is being set up, so the result is stored before either
    // button can leave the battle.
    recordGame();
    schedule(&WinLayer::addLabelAtlas);
    return true;
}

void WinLayer::recordGame() {
    AudioEngine::shared().stopBackgroundMusic();
    int level = getSetting(IntSetting::selectPassIndex);
    // With level 3 selected and 3 the highest unlocked, both settings become 4. Replaying level 2
    // while 4 is unlocked changes neither.
    if (level == getSetting(IntSetting::nextPassIndex) && level != kLastLevel) {
        setSetting(IntSetting::selectPassIndex, level + 1);
        setSetting(IntSetting::nextPassIndex, level + 1);
    }
    // This overwrites the saved sum with the scene's money, which is a separate field from the
    // moneyEarned that the label counts up.
    setSetting(IntSetting::money, scene->money);
}

void WinLayer::addLabelAtlas(float) {
    coinShown += coinStep;
    // The test is strict, so reaching the target exactly takes one more frame: 600 is shown, the
    // next step makes 605, and that is cut back to 600 and ends the schedule. With no coins the
    // first frame goes to 1 and back to 0.
    if (coinShown > coinTarget) {
        coinShown = coinTarget;
        unschedule(&WinLayer::addLabelAtlas);
    }
    if (coinLabel) coinLabel->setString(coinText(coinShown));
}

void WinLayer::buttonAgainCallback(Ref*, ui::Widget::TouchEventType type) {
    if (type == ui::Widget::TouchEventType::Ended) SceneFlow::winAgain();
}

void WinLayer::buttonGrowupCallback(Ref*, ui::Widget::TouchEventType type) {
    if (type == ui::Widget::TouchEventType::Ended) SceneFlow::winUpgrade();
}
