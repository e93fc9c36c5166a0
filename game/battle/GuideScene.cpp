// The tutorial battle.
#include "battle/GuideScene.h"

#include "actions/ProgressFromTo.h"
#include "app/GameFlags.h"
#include "app/SceneFlow.h"
#include "app/SettingsKeys.h"
#include "audio/AudioEngine.h"
#include "base/Create.h"
#include "director/Director.h"
#include "enemies/bosses/BossKinds.h"
#include "enemies/bosses/Boss_Armature2.h"
#include "enemies/projectiles/Warning.h"
#include "player/MainRoleRoster.h"
#include "player/MainRole_Armature.h"
#include "scene/ProgressTimer.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "ui/Button.h"
#include "ui/ImageView.h"

using namespace engine;

namespace {

// Runs a scripted battle on top of MainScene. addEnemy plays the enemy steps, and the end of the
// opening dialogue starts update1, which counts frames and acts on guideStep. At step 2
// isBossComeOn takes over until the boss is low enough; pauseFor then stops the Director and holds
// the HUD buttons. The awaited button's callback runs a guided use, and resumeAfter starts the
// count again. The offered and done flags tell a paused step from normal play, and leave ends the
// battle.
constexpr int kGuideBoss = 2;      // the boss the tutorial fights
constexpr int kGuideBossCode = 30; // its script code
constexpr float kBossInView = 600; // the shield step comes once the boss is below this height

} // namespace

Scene* GuideScene::scene() {
    Scene* scene = Scene::create();
    if (GuideScene* layer = create()) scene->addChild(layer);
    return scene;
}

GuideScene* GuideScene::create() {
    return initAndAutorelease(new GuideScene());
}

bool GuideScene::init() {
    if (!MainScene::init()) return false;
    if (mainRole) mainRole->firePowerLevel = 9;
    const BossKind& kind = bossKind(kGuideBoss);
    loadArmatureOfAnyLevel(kind.armature);
    std::vector<Rect>& outline = contourRects[kind.outline];
    if (outline.empty()) setRect(kind.outline, outline);
    speech = hudWidget<ui::ImageView>("guide_speak1");
    squirrelSpeech = hudWidget<ui::ImageView>("guide_speak_1");
    squirrel = hudWidget<ui::Widget>("songshu_1");
    for (size_t n = 0; n < panels.size(); ++n) panels[n] = hudWidget<ui::Widget>(("Panel_guide" + std::to_string(n + 1)).c_str());
    isReplayBGM = true;
    return true;
}

void GuideScene::addEnemy(float) {
    // The step advances on each call, before its action runs, so the fifth and later calls do
    // nothing.
    switch (waveStep++) {
    case 0:
        speakDialogue(0);
        break;
    case 1:
        Warning::create(this, true);
        break;
    case 2:
        finalBossFlag = true;
        switchMainEnemy(1, kGuideBossCode);
        break;
    case 3:
        scrollSpeed = 6;
        enterCoinStage(true);
        break;
    default:
        break;
    }
}

void GuideScene::removeDialogue() {
    // Takes any of the weak handles, whatever its node type. A node that is already gone yields
    // null and only the handle is reset, so closing an already closed dialogue is harmless.
    auto removeNode = [](auto& weak) {
        if (auto* node = weak.get()) node->removeFromParent();
        weak.reset();
    };
    removeNode(dialogueArrow);
    removeNode(dialogueLayer);
    removeNode(dialogueBoxA);
    removeNode(dialogueBoxB);
    unschedule(&MainScene::updateSpeak);
    dialogueLine = -1;
}

// A later dialogue (a boss that died before the tutorial let it go) only closes again.
void GuideScene::speakFinishCallback() {
    removeDialogue();
    if (guideStarted) return;
    guideStarted = true;
    if (mainRole) mainRole->invincible = true;
    setAllButtonEnable(false);
    show(panels[0], true);
    // pauseCallback tests this flag, so the pause button has no effect while the opening panels
    // are up.
    isInMainScene = false;
    guideStep = 0;
    stepTimer = 0;
    stepDelay = 120;
    schedule(&GuideScene::update1);
}

void GuideScene::update1(float) {
    // The step runs on the call after the delay has been counted: with stepDelay 120, calls 1 to
    // 120 return here and call 121 acts.
    if (++stepTimer <= stepDelay) return;
    stepTimer = 0;
    switch (guideStep) {
    case 0:
        if (speech) speech->loadTexture("ZQV_UI_mainScene/guide_main_2.png", ui::TextureType::Frame);
        guideStep = 1;
        stepDelay = 120;
        break;
    case 1:
        guideStep = 2;
        // No timed step is due from here. The next delay is set by pauseFor, once isBossComeOn has
        // found the boss.
        stepDelay = -1;
        show(panels[0], false);
        startGame();
        reStartGame();
        isInMainScene = true;
        schedule(&GuideScene::isBossComeOn);
        unschedule(&GuideScene::update1);
        break;
    // Step 2 has no case because isBossComeOn moves it on. This one runs on the 601st count after
    // the guided shield, as pauseFor set 600 and the count stands still during the pause.
    case 3:
        pauseFor(Taught::Rage, "ZQV_UI_mainScene/guide_main_6.png", 2, 360);
        break;
    case 4:
        pauseFor(Taught::Bomb, "ZQV_UI_mainScene/guide_main_5.png", 3, 300);
        break;
    case 5:
        leave();
        break;
    default:
        break;
    }
}

void GuideScene::isBossComeOn(float) {
    Boss_Armature* current = boss.get();
    // With no boss yet, or one at y 600 or higher, the check simply repeats on the next frame.
    if (!current || !(current->getPositionY() < kBossInView)) return;
    unschedule(&GuideScene::isBossComeOn);
    show(squirrel, true);
    pauseFor(Taught::Shield, "ZQV_UI_mainScene/guide_main_4.png", 1, 600);
}

void GuideScene::pauseFor(Taught taught, const char* speechFrame, int panel, int nextDelay) {
    // Entered with guideStep 2, 3 or 4 for shield, rage and bomb, so it leaves 3, 4 or 5 for
    // update1 to act on after the pause.
    guideStep += 1;
    stepDelay = nextDelay;
    if (squirrelSpeech) squirrelSpeech->loadTexture(speechFrame, ui::TextureType::Frame);
    show(panels[size_t(panel)], true);
    // Offered but not yet done is what makes waitsFor return true, and that sends the button
    // callbacks down their guided path.
    offered[size_t(taught)] = true;
    const std::array<ui::Button*, 4> buttons = hudButtons();
    for (size_t n = 0; n < buttons.size(); ++n) {
        // The old state has to be read before the next line overwrites it. resumeAfter puts it
        // back by index, so hudButtons() must give the same order both times; an absent button is
        // recorded as false.
        heldTouch[n] = buttons[n] && buttons[n]->isTouchEnabled();
        if (buttons[n]) buttons[n]->setTouchEnabled(buttons[n] == button(taught));
    }
    isInMainScene = false;
    unschedule(&GuideScene::update1);
    Director::instance().pause();
}

void GuideScene::resumeAfter(Taught taught, int panel) {
    // Ends the wait: from here waitsFor returns false and the button callbacks go to MainScene's
    // handlers again.
    done[size_t(taught)] = true;
    show(panels[size_t(panel)], false);
    const std::array<ui::Button*, 4> buttons = hudButtons();
    for (size_t n = 0; n < buttons.size(); ++n) {
        if (buttons[n]) buttons[n]->setTouchEnabled(heldTouch[n]);
    }
    Director::instance().resume();
    isInMainScene = true;
    schedule(&GuideScene::update1);
}

bool GuideScene::waitsFor(Taught& out) const {
    // A step is offered only after the one before it is done, so at most one entry matches. When
    // none does, `out` is left as it was.
    for (int n = 0; n < kTaught; ++n) {
        if (offered[size_t(n)] && !done[size_t(n)]) {
            out = Taught(n);
            return true;
        }
    }
    return false;
}

const char* GuideScene::buttonName(Taught taught) {
    switch (taught) {
    case Taught::Shield:
        return "Button_hudun";
    case Taught::Rage:
        return "Button_jiaqiang";
    case Taught::Bomb:
        return "Button_dazhao";
    }
    return "";
}

ui::Button* GuideScene::button(Taught taught) const {
    switch (taught) {
    case Taught::Shield:
        return buttonHudun;
    case Taught::Rage:
        return buttonJiaqiang;
    case Taught::Bomb:
        return buttonDazhao;
    }
    return nullptr;
}

// --- the buttons ---------------------------------------------------------------------------------
// While a paused step waits, only its button reacts, and it does the guided use alone: the
// standard handler would spend an owned shield or bomb (and start a second one on top).

void GuideScene::buttonhudunCallback(Ref* sender, TouchType type) {
    Taught waiting;
    if (!waitsFor(waiting)) return MainScene::buttonhudunCallback(sender, type);
    // The step ends on the release; the press and any other touch event are swallowed while it
    // waits.
    if (waiting == Taught::Shield && type == TouchType::Ended) guidedShield();
}

void GuideScene::buttonjiaqiangCallback(Ref* sender, TouchType type) {
    Taught waiting;
    if (!waitsFor(waiting)) return MainScene::buttonjiaqiangCallback(sender, type);
    if (waiting == Taught::Rage && type == TouchType::Ended) guidedRage();
}

void GuideScene::buttondazhaoCallback(Ref* sender, TouchType type) {
    Taught waiting;
    if (!waitsFor(waiting)) return MainScene::buttondazhaoCallback(sender, type);
    if (waiting == Taught::Bomb && type == TouchType::Ended) guidedBomb();
}

void GuideScene::buttonShengjiCallback(Ref*, TouchType type) {
    if (type == TouchType::Ended) buttonSound();
}

void GuideScene::pauseCallback() {
    if (isInMainScene) MainScene::pauseCallback();
}

void GuideScene::guidedShield() {
    buttonSound();
    // A shield that is already up is kept, and the step still completes.
    if (mainRole && !mainRole->hasShield) useHuDun();
    // Multiplies hitPoints as they stand at this moment: 200 becomes 600.
    if (Boss_Armature* current = boss.get()) current->hitPoints *= 3;
    showShieldCount(0);
    setSetting(IntSetting::hudunNum, 0);
    show(squirrel, false);
    resumeAfter(Taught::Shield, 1);
}

// The rage button's own effect, also before its ring has run down (and once: a rage still on
// is not doubled).
void GuideScene::guidedRage() {
    const MainRoleCharacter* character = MainRoleRoster::character(bearIndex);
    if (soundOn && character) AudioEngine::shared().playEffect(character->rageSound);
    // A scheduled removeBaoZou is the sign that a rage is still running.
    if (mainRole && !mainRole->isScheduled(&MainRole_Armature::removeBaoZou)) mainRole->baoZou();
    if (rageBar) {
        // An earlier action on the ring would go on setting its percentage against the new one, so
        // it is stopped before the 30-second run from 100 to 0.
        rageBar->stopAllActions();
        rageBar->runAction(ProgressFromTo::create(30, 100, 0));
    }
    resumeAfter(Taught::Rage, 2);
}

void GuideScene::guidedBomb() {
    buttonSound();
    if (!bombActive) useDaZhao();
    // Set after useDaZhao, so the count ends at 0 whatever that call did to it.
    bombCount = 0;
    showBombCount();
    setSetting(IntSetting::daZhaoNum, 0);
    show(squirrel, false);
    resumeAfter(Taught::Bomb, 3);
}

void GuideScene::leave() {
    // Without this, guideStep would still be 5 and update1 would call leave again after another
    // 300 counts.
    unschedule(&GuideScene::update1);
    isInMainScene = false;
    // The cast gives null for a missing boss and for one of another class; those cases, and a boss
    // that is not running, go on to end the tutorial directly below. Otherwise inGuide takes over
    // and nothing more happens here.
    if (auto* current = dynamic_cast<Boss_Armature2*>(boss.get()); current && current->isRunning()) {
        current->inGuide();
        return;
    }
    Boss_Armature2::saveTutorialEnd();
    stopMainRoleAttack();
    SceneFlow::tutorialDone();
}

void GuideScene::removeHundunBar(float) {
    stopShieldTime();
    if (mainRole && mainRole->hasShield) mainRole->removeHudun();
}

void GuideScene::show(ui::Widget* widget, bool visible) {
    if (widget) widget->setVisible(visible);
}
