// The tutorial battle: its opening, the three paused steps where only the taught button reacts,
// the free guided shield and bomb, the boss's exit with the coin top-up, and the way on to the
// level map.
#include "game/menus/MenuSceneFixture.h"

#include "battle/GuideScene.h"
#include "battle/PauseLayer.h"
#include "enemies/bosses/Boss_Armature.h"
#include "enemies/bosses/Boss_Armature2.h"
#include "input/KeyCode.h"
#include "player/MainRole_Armature.h"
#include "scene/ProgressTimer.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/TextAtlas.h"

#include <functional>

using namespace engine;
using gametest::MenuSceneTest;

namespace {

using Taught = GuideScene::Taught;

class GuideSceneTest : public MenuSceneTest {
protected:
    /// A first run's tutorial battle as the level map leaves it: one bomb, one shield.
    GuideScene* start() {
        settings().setBool("isGuide", false);
        settings().setInt("daZhaoNum", 1);
        settings().setInt("hudunNum", 1);
        settings().setInt("selectPassIndex", 1);
        settings().setInt("bearIndex", 1);
        LoadingScene::registerPass(battleLoadingPass(1), false);
        guide = run<GuideScene>(GuideScene::scene());
        EXPECT_NE(guide, nullptr);
        return guide;
    }
    /// Steps until `done` holds, at most `frames` frames; whether it did.
    static bool stepUntil(const std::function<bool()>& done, int frames) {
        for (int n = 0; n < frames && !done(); ++n) step(1);
        return done();
    }
    /// The opening dialogue closed by a tap, then the guide's panels up to the boss's arrival.
    bool toStep(Taught taught) {
        if (!guide->guideStarted) tap(guide->dialogueLayer.get(), "Panel_dialogue");
        Taught waiting;
        return stepUntil([&] { return guide->waitsFor(waiting) && waiting == taught; }, 2000);
    }
    /// Every HUD button a player can touch during a paused step, and the Back key.
    void touchEverythingBut(Taught taught) {
        for (const char* name : {"Button_hudun", "Button_jiaqiang", "Button_dazhao", "Button_shengji", "Button_back"}) {
            if (name != std::string(GuideScene::buttonName(taught))) tap(guide->hud, name);
        }
        Director::instance().keyPressed(KeyCode::Back);
        Director::instance().keyReleased(KeyCode::Back);
        step(1);
    }

    GuideScene* guide = nullptr;
};

TEST_F(GuideSceneTest, TheOpeningHandsOverToTheGuideAndTheBattleRunsAfterItsTwoPanels) {
    ASSERT_TRUE(start());
    EXPECT_EQ(guide->mainRole->firePowerLevel, 9);
    EXPECT_TRUE(isReplayBGM);
    EXPECT_FALSE(guide->contourRects["boss_heiguoxia_3"].empty());
    ASSERT_TRUE(guide->dialogueLayer);
    tap(guide->dialogueLayer.get(), "Panel_dialogue");
    EXPECT_TRUE(guide->guideStarted);
    EXPECT_FALSE(guide->dialogueLayer);
    EXPECT_TRUE(guide->mainRole->invincible);
    EXPECT_TRUE(guide->panels[0]->isVisible());
    EXPECT_FALSE(isInMainScene);
    EXPECT_FALSE(guide->buttonHudun->isTouchEnabled());
    step(121);
    EXPECT_EQ(guide->speech->getPicture().getName(), "ZQV_UI_mainScene/guide_main_2.png");
    EXPECT_EQ(guide->guideStep, 1);
    step(121);
    EXPECT_EQ(guide->guideStep, 2);
    EXPECT_FALSE(guide->panels[0]->isVisible());
    EXPECT_TRUE(isInMainScene);
    EXPECT_TRUE(guide->isScheduled(&GuideScene::isBossComeOn));
    EXPECT_EQ(guide->waveStep, 2); // the warning is up; the boss follows it
}

// Each paused step freezes the engine; every other button, the pause button, the Back key and
// steering do nothing until the taught button is touched.
TEST_F(GuideSceneTest, DuringEachPausedStepOnlyTheTaughtButtonReacts) {
    ASSERT_TRUE(start());
    for (Taught taught : {Taught::Shield, Taught::Rage, Taught::Bomb}) {
        SCOPED_TRACE(GuideScene::buttonName(taught));
        ASSERT_TRUE(toStep(taught));
        EXPECT_TRUE(Director::instance().isPaused());
        EXPECT_TRUE(guide->panels[size_t(taught) + 1]->isVisible());
        const bool shield = guide->mainRole->hasShield, bomb = guide->bombActive;
        const int firePeriod = guide->mainRole->firePeriod, guideStep = guide->guideStep;
        const float rage = guide->rageBar->getPercentage();
        const Vec2 at = guide->mainRole->getPosition();
        touchEverythingBut(taught);
        Director::instance().touchBegan({240, 300});
        Director::instance().touchMoved({300, 360});
        Director::instance().touchEnded({300, 360});
        step(1);
        EXPECT_TRUE(Director::instance().isPaused());
        EXPECT_EQ(guide->guideStep, guideStep);
        EXPECT_EQ(guide->mainRole->hasShield, shield);
        EXPECT_EQ(guide->bombActive, bomb);
        EXPECT_EQ(guide->mainRole->firePeriod, firePeriod);
        EXPECT_EQ(guide->rageBar->getPercentage(), rage);
        EXPECT_EQ(guide->mainRole->getPosition(), at);
        EXPECT_FALSE(isInPause);
        EXPECT_EQ(Director::instance().getSceneCount(), 1u); // no shop pushed
        tap(guide->hud, GuideScene::buttonName(taught));
        if (taught == Taught::Rage) {
            EXPECT_TRUE(guide->mainRole->isScheduled(&MainRole_Armature::removeBaoZou));
        }
        EXPECT_FALSE(Director::instance().isPaused());
        EXPECT_TRUE(guide->done[size_t(taught)]);
        EXPECT_FALSE(guide->panels[size_t(taught) + 1]->isVisible());
        EXPECT_TRUE(isInMainScene);
    }
}

TEST_F(GuideSceneTest, TheGuidedShieldAndBombCostNothingAndLeaveTheCountsAtZero) {
    ASSERT_TRUE(start());
    ASSERT_TRUE(toStep(Taught::Shield));
    Boss_Armature* boss = guide->boss.get();
    ASSERT_NE(boss, nullptr);
    const int hitPoints = boss->hitPoints;
    tap(guide->hud, "Button_hudun");
    EXPECT_TRUE(guide->mainRole->hasShield);
    EXPECT_EQ(boss->hitPoints, 3 * hitPoints);
    EXPECT_EQ(settings().getInt("hudunNum"), 0);
    EXPECT_EQ(dynamic_cast<ui::TextAtlas*>(ui::seekWidgetByName(guide->hud, "LabelAtlas_hudun"))->getString(), "0");
    EXPECT_FALSE(guide->squirrel->isVisible());
    ASSERT_TRUE(toStep(Taught::Rage));
    tap(guide->hud, "Button_jiaqiang");
    ASSERT_TRUE(toStep(Taught::Bomb));
    tap(guide->hud, "Button_dazhao");
    EXPECT_TRUE(guide->bombActive);
    EXPECT_EQ(settings().getInt("daZhaoNum"), 0);
    EXPECT_EQ(dynamic_cast<ui::TextAtlas*>(ui::seekWidgetByName(guide->hud, "LabelAtlas_dazhao"))->getString(), "0");
    // The shield runs out without an owned one following it.
    guide->removeHundunBar(0);
    EXPECT_FALSE(guide->mainRole->hasShield);
    EXPECT_EQ(guide->shieldBar->getPercentage(), 0);
    EXPECT_EQ(settings().getInt("hudunNum"), 0);
}

TEST_F(GuideSceneTest, FiveSecondsAfterTheBombTheBossLeavesAndTheLevelMapFollows) {
    settings().setInt("money", 120);
    ASSERT_TRUE(start());
    for (Taught taught : {Taught::Shield, Taught::Rage, Taught::Bomb}) {
        ASSERT_TRUE(toStep(taught));
        tap(guide->hud, GuideScene::buttonName(taught));
    }
    step(295);
    EXPECT_FALSE(settings().getBool("isGuideing"));
    ASSERT_TRUE(stepUntil([] { return settings().getBool("isGuideing"); }, 10));
    EXPECT_FALSE(settings().getBool("isGuide")); // the shop ends the tutorial
    EXPECT_EQ(settings().getInt("money"), 4500);
    EXPECT_FALSE(guide->isScheduled(&GuideScene::update1));
    EXPECT_FALSE(isInMainScene);
    ASSERT_TRUE(stepUntil([] { return gametest::runningSceneName() == "SeclectPassScene"; }, 900));
}

// The boss gone early (killed), the tutorial still ends the same way.
TEST_F(GuideSceneTest, WithoutItsBossTheTutorialStillEnds) {
    ASSERT_TRUE(start());
    ASSERT_TRUE(toStep(Taught::Shield));
    tap(guide->hud, "Button_hudun");
    Boss_Armature* boss = guide->boss.get();
    ASSERT_NE(boss, nullptr);
    guide->enemyList.eraseObject(boss);
    boss->removeFromParent();
    for (Taught taught : {Taught::Rage, Taught::Bomb}) {
        ASSERT_TRUE(toStep(taught));
        tap(guide->hud, GuideScene::buttonName(taught));
    }
    ASSERT_TRUE(stepUntil([] { return gametest::runningSceneName() == "SeclectPassScene"; }, 900));
    EXPECT_TRUE(settings().getBool("isGuideing"));
    EXPECT_EQ(settings().getInt("money"), 4500);
}

TEST_F(GuideSceneTest, TheCoinsAreToppedUpToExactly4500AndMoreAreKept) {
    struct Case {
        int before, after;
    };
    for (Case c : {Case{0, 4500}, Case{4499, 4500}, Case{4500, 4500}, Case{4501, 4501}, Case{98765, 98765}}) {
        settings().setInt("money", c.before);
        settings().setBool("isGuideing", false);
        Boss_Armature2::saveTutorialEnd();
        EXPECT_EQ(settings().getInt("money"), c.after) << c.before;
        EXPECT_TRUE(settings().getBool("isGuideing"));
    }
}

TEST_F(GuideSceneTest, ThePauseOverlayOpensOnlyWhileTheBattleRuns) {
    ASSERT_TRUE(start());
    tap(guide->dialogueLayer.get(), "Panel_dialogue");
    guide->pauseCallback(); // the guide's first panel
    EXPECT_FALSE(isInPause);
    step(242);
    ASSERT_TRUE(isInMainScene);
    guide->pauseCallback();
    EXPECT_TRUE(isInPause);
    EXPECT_TRUE(guide->pauseLayer);
}

} // namespace
