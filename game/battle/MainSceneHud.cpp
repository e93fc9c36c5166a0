// MainScene: the HUD, steering, the HUD buttons, bomb, shields, props and coins.
#include "actions/Animate.h"
#include "actions/CallFunc.h"
#include "actions/ProgressFromTo.h"
#include "actions/Sequence.h"
#include "app/CoinText.h"
#include "app/SceneFlow.h"
#include "app/SettingsKeys.h"
#include "armature/Armature.h"
#include "armature/ArmatureAnimation.h"
#include "audio/AudioEngine.h"
#include "battle/MainScene.h"
#include "cache/AnimationCache.h"
#include "director/Director.h"
#include "input/Touch.h"
#include "player/DaZhao2.h"
#include "player/Hudun.h"
#include "player/MainRoleRoster.h"
#include "player/MainRole_Armature.h"
#include "scene/ProgressTimer.h"
#include "scene/Sprite.h"
#include "ui/Button.h"
#include "ui/LayoutReader.h"
#include "ui/Text.h"
#include "ui/TextAtlas.h"

#include <algorithm>

using namespace engine;

namespace {

// A ring from "jiaqiangBar.png" at the centre of `button`, sweeping the other way round.
ProgressTimer* ringOn(ui::Button* button) {
    Sprite* picture = Sprite::create("jiaqiangBar.png");
    // With no button or no picture the result is null, so rageBar and shieldBar are tested before
    // each use.
    if (!button || !picture) return nullptr;
    ProgressTimer* ring = ProgressTimer::create(picture);
    ring->setType(ProgressTimer::Type::Radial);
    ring->setReverseDirection(true);
    // The ring becomes a child of the button, so its position is in the button's own coordinates:
    // half the content size is the centre.
    ring->setPosition(button->getContentSize().width / 2, button->getContentSize().height / 2);
    button->addChild(ring);
    return ring;
}

} // namespace

// --- the HUD's parts, made by init ----------------------------------------------------------------

void MainScene::loadHud() {
    hud = ui::LayoutReader::shared().widgetFromFile("ZQV_UI/ZQV_UI_mainScene.ExportJson");
    // Order 10000 puts the HUD above the hit sparks, which sit at 7999.
    if (hud) addChild(hud, 10000);
    buttonShengji = hudWidget<ui::Button>("Button_shengji");
    labelMoney = hudWidget<ui::Text>("Label_money");
}

void MainScene::hideBossHealth() {
    bossLv = ui::seekWidgetByName(hud, "bossLv");
    if (bossLv) bossLv->setVisible(false);
}

// The rage ring runs down for 2 s before rage can be used.
void MainScene::setUpHudButtons() {
    buttonJiaqiang = hudWidget<ui::Button>("Button_jiaqiang");
    buttonDazhao = hudWidget<ui::Button>("Button_dazhao");
    buttonHudun = hudWidget<ui::Button>("Button_hudun");
    buttonBack = hudWidget<ui::Button>("Button_back");
    // Binds a member handler to a button; a button the layout does not have is passed over.
    auto wire = [this](ui::Button* button, void (MainScene::*handler)(Ref*, TouchType)) {
        if (button)
            button->addTouchEventListener([this, handler](Ref* sender, TouchType type) { (this->*handler)(sender, type); });
    };
    wire(buttonShengji, &MainScene::buttonShengjiCallback);
    wire(buttonJiaqiang, &MainScene::buttonjiaqiangCallback);
    wire(buttonDazhao, &MainScene::buttondazhaoCallback);
    wire(buttonHudun, &MainScene::buttonhudunCallback);
    wire(buttonBack, &MainScene::buttonpauseCallback);
    // Off before setupHudBars starts the ring, whose sequence switches the button back on when the
    // 2 s are over.
    if (buttonJiaqiang) buttonJiaqiang->setTouchEnabled(false);
    // Must be read before setupHudBars, which ends in showBombCount and prints this field, not the
    // setting.
    bombCount = getSetting(IntSetting::daZhaoNum);
    setupHudBars();
    setLabelLife();
}

void MainScene::addLevelUpGlow() {
    Animation* glow = AnimationCache::shared().getAnimation("shengjiAnimation");
    if (!glow) return;
    Sprite* sprite = Sprite::create();
    sprite->setPosition(365, 704);
    // One step above the HUD's 10000, so the glow is drawn over it.
    addChild(sprite, 10001);
    sprite->runAction(Animate::create(glow));
}

void MainScene::showMoney() {
    if (labelMoney) labelMoney->setString(coinText(money));
}

// --- steering ------------------------------------------------------------------------------------

bool MainScene::onTouchBegan(Touch*, Event*) {
    // Claiming the touch is what makes its later move and end events arrive here.
    return true;
}

// The finger moves the character by its own movement.
void MainScene::onTouchMoved(Touch* touch, Event*) {
    moveMainRoleBy(touch->getDelta());
}

// Clamped to the playfield; the character leans only when the direction changes. A frozen
// engine (the pause, the tutorial's paused steps) holds the character too.
void MainScene::moveMainRoleBy(Vec2 d) {
    if (!mainRole || Director::instance().isPaused()) return;
    Vec2 p = mainRole->getPosition();
    p.x = std::clamp(p.x + d.x, 80.0f, 400.0f);
    p.y = std::clamp(p.y + d.y, 62.0f, 738.0f);
    mainRole->setPosition(p);
    // The lean follows the finger's step, not the clamped result: a step within 1 point either way
    // counts as straight, and pushing against the edge of the playfield still leans.
    Lean want = d.x > 1 ? Lean::Right : d.x < -1 ? Lean::Left : Lean::Straight;
    // Replaying the same movement at each touch event would keep restarting it.
    if (want != leanState) {
        leanState = want;
        mainRole->getAnimation()->playWithIndex(want == Lean::Right ? 2 : want == Lean::Left ? 1 : 0);
    }
}

void MainScene::onTouchEnded(Touch*, Event*) {
    // Reset together with the movement, so that the next sideways step counts as a change and
    // plays its lean.
    leanState = Lean::Straight;
    if (mainRole) mainRole->getAnimation()->playWithIndex(0);
}

void MainScene::buttonShengjiCallback(Ref*, TouchType type) {
    if (type != TouchType::Ended) return;
    buttonSound();
    // Coins picked up so far are only in `money`; they are written to the setting before SceneFlow
    // takes over, so that what reads the setting finds the current sum.
    setSetting(IntSetting::money, money);
    SceneFlow::battleLevelUp();
}

// Rage is ready when its ring is empty and no warning, boss or coin phase holds fire.
void MainScene::buttonjiaqiangCallback(Ref*, TouchType type) {
    if (type != TouchType::Ended) return;
    const MainRoleCharacter* character = MainRoleRoster::character(bearIndex);
    // The ring is compared with exactly 0, the end value of its sweeps. A refused press gets the
    // plain button sound, an accepted one the character's rage sound.
    if (!rageBar || rageBar->getPercentage() != 0 || holdsFire() || !mainRole || !character) {
        buttonSound();
        return;
    }
    if (soundOn) AudioEngine::shared().playEffect(character->rageSound);
    mainRole->baoZou();
    // The ring doubles as the cooldown: it takes 30 s to come down to 0, and until then the test
    // above refuses another rage.
    rageBar->runAction(ProgressFromTo::create(30, 100, 0));
}

void MainScene::buttonhudunCallback(Ref*, TouchType type) {
    if (type != TouchType::Ended) return;
    buttonSound();
    UseHundun();
}

// Spends one owned shield. With a shield already up, or none owned, it returns before the stock is
// touched.
void MainScene::UseHundun() {
    if (!mainRole || mainRole->hasShield) return;
    int owned = getSetting(IntSetting::hudunNum);
    if (owned <= 0) return;
    useHuDun();
    setSetting(IntSetting::hudunNum, owned - 1);
    showShieldCount(owned - 1);
}

void MainScene::buttondazhaoCallback(Ref*, TouchType type) {
    if (type != TouchType::Ended) return;
    buttonSound();
    // A press during a running bomb costs nothing; propOfAddDaZhao is the way to prolong one.
    if (bombActive) return;
    int owned = getSetting(IntSetting::daZhaoNum);
    if (owned <= 0) return;
    useDaZhao();
    bombCount = owned - 1;
    showBombCount();
    setSetting(IntSetting::daZhaoNum, bombCount);
}

// --- the bomb ----------------------------------------------------------------------------------

void MainScene::useDaZhao() {
    bombActive = true;
    // Counted in frames, not seconds: level 2 gives 30 * 2 + 120 = 180.
    bombDuration = 30 * getSetting(IntSetting::bishaLevel) + 120;
    schedule(&MainScene::updateDaZhaoCollisionWithBullet);
    schedule(&MainScene::updateDaZhaoCollisionWithEnemy, 0.5f);
    schedule(&MainScene::addDaZhao);
}

// A volley of three rockets every 30 frames, none in the bomb's last 69 frames.
void MainScene::addDaZhao(float) {
    // The end test uses the count before the increment, the volley tests the one after. From 29
    // the first call makes it 30 and fires at once; with a duration of 180, volleys come at 30, 60
    // and 90, as from 111 on none is fired, and the call that finds 181 ends the bomb.
    int old = bombTick++;
    if (bombDuration < old) {
        bombActive = false;
        unschedule(&MainScene::updateDaZhaoCollisionWithBullet);
        unschedule(&MainScene::updateDaZhaoCollisionWithEnemy);
        unschedule(&MainScene::addDaZhao);
        // One short of 30, so the next bomb fires its first volley on its first frame.
        bombTick = 29;
    } else if (bombTick >= bombDuration - 69) {
        return;
    } else if (bombTick % 30 == 0) {
        for (Vec2 from : {Vec2{240, 0}, Vec2{100, -100}, Vec2{380, -100}}) DaZhao2::create(this, from, 0, 15);
    }
}

void MainScene::propOfAddDaZhao() {
    if (bombActive) {
        // Rewinding the count restarts the running bomb with its present duration; the three
        // schedules are still in place. Neither branch takes from the owned bombs.
        bombTick = 29;
    } else {
        useDaZhao();
    }
}

// --- shields -------------------------------------------------------------------------------------

void MainScene::useHuDun() {
    // Level 2 gives 5 * 2 + 10 = 20 s. The owned count is left to the callers, since a prop's
    // shield is not paid from it.
    float seconds = float(5 * getSetting(IntSetting::hudunLevel) + 10);
    runShieldTime(seconds);
    if (mainRole) {
        if (Hudun* shield = Hudun::create(this)) mainRole->addHudun(shield, 1);
    }
}

// Ring and timer get the same length. Both old ones are stopped first, so a second call replaces
// the remaining time; a leftover timer would take the shield away early.
void MainScene::runShieldTime(float seconds) {
    if (shieldBar) {
        shieldBar->stopAllActions();
        shieldBar->runAction(ProgressFromTo::create(seconds, 100, 0));
    }
    unschedule(&MainScene::removeHundunBar);
    scheduleOnce(&MainScene::removeHundunBar, seconds);
}

void MainScene::stopShieldTime() {
    unschedule(&MainScene::removeHundunBar);
    if (shieldBar) {
        shieldBar->stopAllActions();
        shieldBar->setPercentage(0);
    }
}

void MainScene::removeHundunBar(float) {
    // The old shield has to go before continueUseHundun, which does nothing while hasShield is
    // set.
    stopShieldTime();
    if (mainRole && mainRole->hasShield) mainRole->removeHudun();
    continueUseHundun();
}

// Puts up the next owned shield by itself when one runs out: with 3 owned, one is used and 2 are
// shown. This repeats at each timeout until the stock is 0.
void MainScene::continueUseHundun() {
    if (!mainRole || mainRole->hasShield) return;
    int owned = getSetting(IntSetting::hudunNum);
    if (owned > 0) {
        useHuDun();
        setSetting(IntSetting::hudunNum, --owned);
    }
    showShieldCount(owned);
}

void MainScene::quickDeadRemoveHundunBar() {
    // Unlike removeHundunBar, this ends the time without putting up another owned shield.
    stopShieldTime();
}

void MainScene::propOfAddHuDun() {
    if (mainRole && mainRole->hasShield) {
        // The time starts afresh rather than being added to, and is 5 s longer than a new
        // shield's: 25 s against 20 s at level 2.
        runShieldTime(float(5 * getSetting(IntSetting::hudunLevel) + 15));
    } else {
        useHuDun();
    }
}

void MainScene::showShieldCount(int count) {
    if (auto* atlas = hudWidget<ui::TextAtlas>("LabelAtlas_hudun")) atlas->setString(std::to_string(count));
}

void MainScene::showBombCount() {
    if (auto* atlas = hudWidget<ui::TextAtlas>("LabelAtlas_dazhao")) atlas->setString(std::to_string(bombCount));
}

// --- fire power ----------------------------------------------------------------------------------

void MainScene::propOfAddGongji() {
    if (!mainRole) return;
    mainRole->firePowerBonus += 1;
    // The bonus is kept in any case; the attack is restarted only if it is on and its period
    // equals the saved one.
    if (mainRole->attackEnabled && mainRole->firePeriod == mainRole->savedFirePeriod) {
        mainRole->stopAttack();
        mainRole->swithAttack();
    }
}

void MainScene::addMoney(int amount) {
    // Only the fields and the label change here; the setting is written at certain points, such as
    // buttonShengjiCallback.
    money += amount;
    moneyEarned += amount;
    showMoney();
}

void MainScene::setupHudBars() {
    rageBar = ringOn(buttonJiaqiang);
    shieldBar = ringOn(buttonHudun);
    // No shield time is running yet, so its ring starts empty.
    if (shieldBar) shieldBar->setPercentage(0);
    if (rageBar) {
        rageBar->runAction(Sequence::create(ProgressFromTo::create(2, 100, 0), CallFunc::create([this] {
                                                if (buttonJiaqiang) buttonJiaqiang->setTouchEnabled(true);
                                            })));
    }
    showShieldCount(getSetting(IntSetting::hudunNum));
    showBombCount();
}

void MainScene::setLabelLife() {
    auto* label = hudWidget<ui::Text>("Label_life");
    ui::Widget* plus = ui::seekWidgetByName(hud, "plus");
    ui::Widget* hearts[2] = {ui::seekWidgetByName(hud, "lifeHeart1"), ui::seekWidgetByName(hud, "lifeHeart2")};
    int lives = mainRole ? mainRole->lives : 0;
    // Two hearts stand for the first two lives and the label for the rest: 5 lives show both
    // hearts, the plus and "3", while 1 life shows the first heart alone. Without a character the
    // count is 0 and all are hidden.
    if (lives > 2) {
        if (label) {
            float w = label->getContentSize().width;
            label->setString(std::to_string(lives - 2));
            label->setPosition(91 + w / 2 - 10, 15);
            label->setVisible(true);
        }
        if (plus) plus->setVisible(true);
        for (ui::Widget* heart : hearts) {
            if (heart) heart->setVisible(true);
        }
    } else {
        for (int i = 0; i < 2; ++i) {
            if (hearts[i]) hearts[i]->setVisible(i < lives);
        }
        if (label) label->setVisible(false);
        if (plus) plus->setVisible(false);
    }
}

void MainScene::setAllButtonEnable(bool enable) {
    // The pause button is not in hudButtons, so it keeps its state. Enabling also reaches the rage
    // button, but its callback still checks the ring.
    for (ui::Button* button : hudButtons()) {
        if (button) button->setTouchEnabled(enable);
    }
}

std::array<ui::Button*, 4> MainScene::hudButtons() const {
    return {buttonShengji, buttonJiaqiang, buttonDazhao, buttonHudun};
}

void MainScene::buttonSound() const {
    if (soundOn) AudioEngine::shared().playEffect("sound/button.mp3");
}
