// The coin stage's flash and its start, set-up, take-down and end.
#include "field/coinstage/EnterMoneyBg.h"

#include "actions/FadeOut.h"
#include "actions/RepeatForever.h"
#include "actions/RotateBy.h"
#include "app/SceneFlow.h"
#include "app/SettingsKeys.h"
#include "audio/AudioEngine.h"
#include "base/Create.h"
#include "base/Log.h"
#include "battle/MainScene.h"
#include "field/coinstage/GemMoneyContinue.h"
#include "field/coinstage/MoneyCar.h"
#include "player/MainRole_Armature.h"
#include "scene/Sprite.h"
#include "ui/Button.h"

using namespace engine;

namespace {

// Runs the coin stage from its first flash to the return to battle, using one layer class for both
// flashes. updateColor drives it: the alpha climbs to full white, where the scene is changed
// unseen, then falls to zero, where the next step begins. Phase 0 ends by creating the badge and
// the car, and stays on the scene until the car calls isGemDone. That creates the phase 1 layer,
// whose end either brings the next enemies or wins the level.
constexpr int kLastLevel = 6;
/// The character's z-order above the coin road during the stage, and its usual one.
constexpr int kRoleZOnRoad = 8003;
constexpr int kRoleZ = 1503;
// Seconds between tyre tracks when finishStage starts them again.
constexpr float kTyreTrackInterval = 0.04f;

} // namespace

EnterMoneyBg* EnterMoneyBg::create(MainScene* scene, int phase, bool endsBattle) {
    if (!scene || (phase != 0 && phase != 1)) return nullptr;
    return initAndAutorelease(new EnterMoneyBg(scene, phase, endsBattle));
}

// The car is looked for as well as the flash, so the stage counts as running if either one is
// present.
bool EnterMoneyBg::isRunningOn(const MainScene& scene) {
    for (const Node* child : scene.getChildren()) {
        if (dynamic_cast<const EnterMoneyBg*>(child) || dynamic_cast<const MoneyCar*>(child)) return true;
    }
    return false;
}

bool EnterMoneyBg::init() {
    if (!LayerColor::initWithColor({255, 255, 255, 0})) return false;
    // Each flash clears the streak, so a stage starts from zero and leaves no count behind for the
    // next one.
    scene->moneyCatchCount = 0;
    if (getSetting(BoolSetting::sound)) AudioEngine::shared().playEffect("sound/enterymoney.mp3");
    alpha = 0;
    alphaStep = kAlphaStep;
    if (scene->buttonJiaqiang) scene->buttonJiaqiang->setTouchEnabled(false);
    if (scene->buttonDazhao) scene->buttonDazhao->setTouchEnabled(false);
    scene->battlePhase = 1;
    schedule(&EnterMoneyBg::updateColor);
    if (phase == 0) scene->stopMainRoleAttack();
    scene->addChild(this, kZOrder);
    // The tracks stop for the stage; finishStage schedules them again under the same bearIndex
    // test.
    if (scene->bearIndex == 3) scene->unschedule(&MainScene::addluntaiyin);
    return true;
}

// The fade counts frames, not seconds. From 0 in steps of 10 the 26th call reaches 260, which is
// clamped to 255 and turns the step round; 26 calls later 255 - 260 = -5 is clamped to 0 and ends
// the fade. alpha is an int because it has to pass both ends before it is clamped, which a uint8_t
// could not do.
void EnterMoneyBg::updateColor(float) {
    alpha += alphaStep;
    if (alpha > 255) {
        alphaStep = -kAlphaStep;
        alpha = 255;
        if (phase == 0 && scene->passIndex == kLastLevel && endsBattle) {
            // No bonus stage after the last level: the flash goes on into the closing story (the
            // battle's win keeps the level's coins first).
            unschedule(&EnterMoneyBg::updateColor);
            setOpacity(uint8_t(alpha));
            scene->levelWon();
            return;
        }
        // The turn of the fade happens once per layer, so the set-up or take-down runs once too,
        // hidden behind the white.
        if (phase == 0)
            setUpStage();
        else
            takeDownStage();
    } else if (alpha < 0) {
        alpha = 0;
        unschedule(&EnterMoneyBg::updateColor);
        setOpacity(0);
        if (phase == 0) {
            // The badge is created before the car, so it is there before the first gem can be
            // caught. The car gets this layer so that it can report its departure.
            GemMoneyContinue::create(scene);
            MoneyCar::create(scene, this);
        } else {
            finishStage();
        }
        return;
    }
    setOpacity(uint8_t(alpha));
}

void EnterMoneyBg::setUpStage() {
    if (Sprite* banner = Sprite::create("EnterMoneyBgjiangli.png")) {
        banner->setPosition(240, 500);
        // Banner, light and hint are children of this layer, so they go with it when isGemDone
        // removes it.
        addChild(banner, 1000);
        banner->runAction(FadeOut::create(3));
    }
    if (Sprite* light = Sprite::create("guang.png")) {
        light->setPosition(240, 500);
        addChild(light, 999);
        light->runAction(RepeatForever::create(RotateBy::create(1, 360)));
        light->runAction(FadeOut::create(2));
    }
    scene->addBg_money();
    if (MainRole_Armature* role = scene->mainRole) {
        // The character has to be lifted above the coin road here; takeDownStage puts the usual
        // order back.
        role->setLocalZOrder(kRoleZOnRoad);
        role->addChongjibo();
    }
    if (Sprite* hint = Sprite::create("gem_tishi.png")) {
        hint->setPosition(240, 600);
        addChild(hint, 998);
        scene->moneyHintSprite = hint;
    }
}

void EnterMoneyBg::takeDownStage() {
    if (Node* hint = scene->moneyHintSprite.get(); hint && hint->getParent() == this) hint->removeFromParentAndCleanup(true);
    scene->gemDone();
    if (MainRole_Armature* role = scene->mainRole) {
        role->setLocalZOrder(kRoleZ);
        role->removeChongjibo();
    }
    if (Node* badge = scene->moneyContinueBadge.get()) badge->removeFromParentAndCleanup(true);
    // Cleared along with the badge's removal, so that later code finds no badge through the scene.
    scene->moneyContinueBadge.reset();
    scene->moneyContinueNumber.reset();
}

void EnterMoneyBg::finishStage() {
    if (scene->buttonDazhao) scene->buttonDazhao->setTouchEnabled(true);
    if (scene->bearIndex == 3) scene->schedule(&MainScene::addluntaiyin, kTyreTrackInterval);
    if (scene->passIndex == kLastLevel) scene->dialogueLine = 0;
    // The scene and the flag are copied to locals because removing the layer may destroy it, after
    // which its members must not be read.
    MainScene* battle = scene;
    const bool last = endsBattle;
    removeFromParentAndCleanup(true);
    if (!last) {
        // init set battlePhase to 1 for the stage; it goes back to 0 before the next enemies are
        // asked for.
        battle->battlePhase = 0;
        battle->addEnemy(0);
    } else {
        battle->levelWon();
    }
}

void EnterMoneyBg::isGemDone() {
    // The new layer is made first, because it takes its scene and endsBattle from this one, which
    // may be gone after the removal.
    create(scene, 1, endsBattle);
    removeFromParentAndCleanup(true);
}
