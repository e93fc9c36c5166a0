// The coin-bonus stage: the two flashes, the car's sweep and throws, the bonus gems and the catch
// streak with its reward, the end of the stage and the last level's closing story.
#include "game/field/BattleFixture.h"

#include "battle/WinLayer.h"

#include "app/SceneFlow.h"
#include "field/coinstage/EnterMoneyBg.h"
#include "field/coinstage/GemMoneyBg.h"
#include "field/coinstage/GemMoneyContinue.h"
#include "field/coinstage/MoneyCar.h"
#include "player/MainRole_Armature.h"
#include "ui/Button.h"

using namespace engine;
using gametest::BattleTest;

namespace {

/// Frames from the stage's start to the car's first move: 26 in, 26 out, 2 s drive in.
constexpr int kCarArrives = 26 + 26 + 120;

// Each test calls start() before it touches scene or role. The frame counts checked here hold
// because start() strips away whatever else would move, shoot or spawn.
class CoinStageTest : public BattleTest {
protected:
    MainScene* scene = nullptr;
    MainRole_Armature* role = nullptr;

    void TearDown() override { BattleTest::TearDown(); }
    void start(int level = 1, int character = 1) {
        scene = battle(level, character);
        ASSERT_TRUE(scene);
        role = scene->mainRole;
        ASSERT_TRUE(role);
        role->stopAllActions();
        // This stops the callbacks of the character alone. Those scheduled on the scene keep
        // running, apart from addEnemy, which is unscheduled next.
        role->unscheduleAllCallbacks();
        // Nothing else on the field: no script steps, no enemies.
        scene->unschedule(&MainScene::addEnemy);
        scene->enemyList.clear();
    }
    /// The character out of every gem's way.
    void stepAside() { role->setPosition(240, -2000); }
    // Looks at direct children of the scene only. The cast also matches types derived from T, and
    // each comparison adds 0 or 1.
    template <class T> int count() const {
        int n = 0;
        for (Node* child : scene->getChildren()) n += dynamic_cast<T*>(child) != nullptr;
        return n;
    }
    // Returns the first match in child order, or null when there is none, so callers assert the
    // result before they use it.
    template <class T> T* first() const {
        for (Node* child : scene->getChildren()) {
            if (auto* found = dynamic_cast<T*>(child)) return found;
        }
        return nullptr;
    }
    /// A bonus gem just thrown at `at`, its burst over.
    GemMoneyBg* fallingGem(Vec2 at) {
        // Stopping the actions ends the burst. The position is then set again so the fall begins
        // exactly at `at`, and the fall callback is scheduled by hand because the burst will no
        // longer lead into it.
        GemMoneyBg* gem = GemMoneyBg::create(scene, at, 1);
        gem->stopAllActions();
        gem->setPosition(at);
        gem->schedule(&GemMoneyBg::moveStraightMoney);
        return gem;
    }
};

TEST_F(CoinStageTest, EachFlashTakesTwentySixFramesInAndTwentySixOut) {
    start();
    EnterMoneyBg* flash = EnterMoneyBg::create(scene, 0, false);
    ASSERT_TRUE(flash);
    EXPECT_EQ(scene->battlePhase, 1);
    EXPECT_FALSE(scene->buttonJiaqiang->isTouchEnabled());
    EXPECT_FALSE(scene->buttonDazhao->isTouchEnabled());
    // 25 frames at 10 a frame give 250. The 26th would reach 260 but ends at 255, the full opacity
    // on which the stage is built.
    step(25);
    EXPECT_EQ(flash->alpha, 250);
    EXPECT_EQ(scene->coinBgA, nullptr);
    step(1); // full white: the stage is set up
    EXPECT_EQ(flash->alpha, 255);
    EXPECT_EQ(flash->getOpacity(), 255);
    EXPECT_NE(scene->coinBgA, nullptr);
    EXPECT_TRUE(scene->moneyHintSprite);
    EXPECT_TRUE(role->shockwaveSprite);
    EXPECT_EQ(role->getLocalZOrder(), 8003);
    step(25);
    EXPECT_EQ(count<MoneyCar>(), 0);
    step(1); // transparent: the badge and the car come, the layer waits for the car
    EXPECT_EQ(flash->getOpacity(), 0);
    EXPECT_EQ(count<MoneyCar>(), 1);
    ASSERT_TRUE(scene->moneyContinueBadge);
    EXPECT_FALSE(scene->moneyContinueBadge->isVisible());
    EXPECT_TRUE(BattleTest::isChildOf(flash, scene));

    // Called by hand in place of waiting for the car's whole sweep. It replaces the entry layer
    // with an exit layer, so `flash` is not used after this call.
    flash->isGemDone();
    EnterMoneyBg* exit = first<EnterMoneyBg>();
    ASSERT_TRUE(exit);
    EXPECT_EQ(exit->phase, 1);
    EXPECT_EQ(count<EnterMoneyBg>(), 1); // the entry layer went
    // At full white the exit layer takes down what the entry layer put up: road, shockwave and
    // badge go, and the character drops back from order 8003 to 1503. The battle itself stays held
    // until the white has faded.
    step(26);
    EXPECT_EQ(exit->alpha, 255);
    EXPECT_EQ(scene->coinBgA, nullptr);
    EXPECT_FALSE(role->shockwaveSprite);
    EXPECT_FALSE(scene->moneyContinueBadge);
    EXPECT_EQ(role->getLocalZOrder(), 1503);
    EXPECT_EQ(scene->battlePhase, 1);
    step(25);
    EXPECT_EQ(count<EnterMoneyBg>(), 1);
    step(1); // the level goes on: only the bomb button comes back
    EXPECT_EQ(count<EnterMoneyBg>(), 0);
    EXPECT_EQ(scene->battlePhase, 0);
    EXPECT_TRUE(scene->buttonDazhao->isTouchEnabled());
    EXPECT_FALSE(scene->buttonJiaqiang->isTouchEnabled());
}

TEST_F(CoinStageTest, KVsTyreTracksStopForTheStageAndComeBackAfterIt) {
    // Character 3 gets its tracks from a callback on the scene, so the clearing of the character's
    // own callbacks in start() leaves them running.
    start(2, 3);
    ASSERT_TRUE(scene->isScheduled(&MainScene::addluntaiyin));
    EnterMoneyBg* flash = EnterMoneyBg::create(scene, 0, false);
    EXPECT_FALSE(scene->isScheduled(&MainScene::addluntaiyin));
    step(52);
    flash->isGemDone();
    EXPECT_FALSE(scene->isScheduled(&MainScene::addluntaiyin));
    step(52);
    EXPECT_TRUE(scene->isScheduled(&MainScene::addluntaiyin));
}

TEST_F(CoinStageTest, WithNoCatchTheCarThrowsOneGemFortyTimesSweepingBetween120And360) {
    start();
    stepAside();
    // The second argument is null here, so the car runs with no flash layer behind it and the
    // timing is that of the car alone.
    MoneyCar* car = MoneyCar::create(scene, nullptr);
    ASSERT_TRUE(car);
    step(120);
    EXPECT_EQ(car->getPosition(), Vec2(240, 550));
    float lowest = 240, highest = 240;
    int frames = 0;
    // The throw count is read before each step so that the difference belongs to that one frame.
    // 40 throws at 30 frames each make 1200, and `leaving` is seen two frames later. The limit of
    // 1300 ends the loop if the car never leaves.
    while (!car->leaving && frames < 1300) {
        const int thrown = car->gemsThrown;
        step(1);
        ++frames;
        ASSERT_EQ(car->gemsThrown - thrown, frames % 30 == 0 ? 1 : 0) << "one gem every 30 frames, at frame " << frames;
        lowest = std::min(lowest, car->getPositionX());
        highest = std::max(highest, car->getPositionX());
    }
    EXPECT_EQ(frames, 1202);
    EXPECT_EQ(car->gemsThrown, 40);
    // The car turns near 120 and 360, and the bounds leave 2 points at each side for the step that
    // carries it past the turning point.
    EXPECT_GE(lowest, 118);
    EXPECT_LE(highest, 362);
    EXPECT_EQ(scene->moneyEarned, 0);
    WeakPtr<MoneyCar> gone = car;
    step(226); // 3.75 s up and off
    EXPECT_FALSE(gone);
}

TEST_F(CoinStageTest, SevenCatchesInARowTurnEveryThrowIntoAShowerOfTenToFourteen) {
    start();
    stepAside();
    // Set before the first throw, so the very first one is already a shower. gemsThrown counts
    // gems and not throws, which is why it can be compared with 10 and 14 directly.
    scene->moneyCatchCount = 7;
    MoneyCar* car = MoneyCar::create(scene, nullptr);
    step(120 + 30);
    int before = car->gemsThrown;
    EXPECT_GE(before, 10);
    EXPECT_LE(before, 14);
    // Nobody catches the first shower, yet the second is as large: once the streak has reached
    // seven, misses no longer reset it.
    step(30);
    EXPECT_GE(car->gemsThrown - before, 10);
    EXPECT_LE(car->gemsThrown - before, 14);
}

TEST_F(CoinStageTest, ACaughtGemGivesOneCoinAndCountsAMissedOneGivesNothingAndBreaksTheStreak) {
    start();
    GemMoneyContinue* badge = GemMoneyContinue::create(scene);
    role->setPosition(240, 200);
    const int money = scene->money;
    // The gem starts 60 above the character and falls onto it within the 10 frames stepped below.
    GemMoneyBg* gem = fallingGem(role->getPosition() + Vec2{0, 60});
    EXPECT_EQ(gem->value, 1);
    step(10);
    EXPECT_EQ(scene->money, money + 1);
    EXPECT_EQ(scene->moneyCatchCount, 1);
    EXPECT_EQ(badge->streak, 1);
    EXPECT_TRUE(badge->isVisible());
    EXPECT_EQ(count<GemMoneyBg>(), 0);

    fallingGem({460, 100}); // far from the character
    step(11);
    EXPECT_EQ(count<GemMoneyBg>(), 0);
    EXPECT_EQ(scene->money, money + 1);
    EXPECT_EQ(scene->moneyCatchCount, 0);
    EXPECT_EQ(badge->streak, 0);
    EXPECT_FALSE(badge->isVisible());
}

TEST_F(CoinStageTest, TheSeventhCatchRemovesHintAndBadgeAndLaterMissesChangeNothing) {
    start();
    GemMoneyContinue* badge = GemMoneyContinue::create(scene);
    Sprite* hint = Sprite::create("gem_tishi.png");
    scene->addChild(hint);
    scene->moneyHintSprite = hint;
    role->setPosition(240, 200);
    // Each gem is caught before the next is thrown, so the count must go up by exactly one a round
    // and no miss can come between.
    for (int n = 1; n <= 7; ++n) {
        fallingGem(role->getPosition() + Vec2{0, 60});
        step(10);
        EXPECT_EQ(scene->moneyCatchCount, n);
    }
    EXPECT_FALSE(scene->moneyHintSprite);
    EXPECT_EQ(badge->streak, 7);
    WeakPtr<GemMoneyContinue> shown = badge;
    // The hint goes with the seventh catch itself, while the badge stays for 60 frames of shaking
    // and is gone by the one after. The weak pointer shows that it was really freed.
    step(61); // the 1 s shake, then the badge goes
    EXPECT_FALSE(shown);

    fallingGem({460, 100});
    step(11);
    EXPECT_EQ(scene->moneyCatchCount, 7);
}

TEST_F(CoinStageTest, TheStageThatEndsTheBattleShowsTheWinAndKeepsTheFightHeld) {
    start();
    stepAside();
    EnterMoneyBg::create(scene, 0, true);
    int frames = 0;
    // The total is 172 frames until the car arrives, 1202 of sweep, 225 to drive off and 52 for
    // the exit flash, 1651 in all, which leaves room below the limit of 2000.
    while (!scene->won && frames < 2000) {
        step(1);
        ++frames;
    }
    EXPECT_TRUE(scene->won);
    EXPECT_EQ(count<WinLayer>(), 1) << "the win overlay is up";
    // 52 frames of flash, the car's 2 s in, 1202 frames of sweep, 3.75 s out, 52 frames of flash.
    EXPECT_EQ(frames, kCarArrives + 1202 + 225 + 52);
    EXPECT_EQ(scene->battlePhase, 1);
    EXPECT_EQ(count<EnterMoneyBg>(), 0);
}

TEST_F(CoinStageTest, TheLastLevelsFinalStageNeverStartsAndLeadsIntoTheClosingStory) {
    registerGameScenes();
    start(6);
    // Both indexes start at 6, so the 1 read after the flash can only have been written by the
    // stage.
    settings().setInt("selectPassIndex", 6);
    settings().setInt("nextPassIndex", 6);
    EnterMoneyBg* flash = EnterMoneyBg::create(scene, 0, true);
    step(26);
    EXPECT_EQ(flash->alpha, 255);
    EXPECT_EQ(scene->coinBgA, nullptr); // no coin road
    EXPECT_EQ(settings().getInt("selectPassIndex"), 1);
    EXPECT_EQ(settings().getInt("nextPassIndex"), 1);
    step(1);
    auto* fade = dynamic_cast<TransitionScene*>(Director::instance().getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->getKind(), TransitionScene::Kind::FadeTilesBottomLeft);
    EXPECT_FLOAT_EQ(fade->getDuration(), 1.0f);
    // The one-second fade takes 60 frames. The other ten let the new scene take over as the
    // running one.
    step(70);
    EXPECT_EQ(gametest::runningSceneName(), "WinInsetScene");
}

TEST_F(CoinStageTest, OnTheLastLevelAStageThatDoesNotEndTheBattleIsPlayed) {
    start(6);
    // A line number other than 0 is put in first, so the 0 at the end proves that the exit flash
    // resets it.
    scene->dialogueLine = 4;
    EnterMoneyBg* flash = EnterMoneyBg::create(scene, 0, false);
    step(52);
    EXPECT_EQ(count<MoneyCar>(), 1);
    flash->isGemDone();
    step(52);
    EXPECT_EQ(scene->battlePhase, 0);
    EXPECT_EQ(scene->dialogueLine, 0);
}

} // namespace
