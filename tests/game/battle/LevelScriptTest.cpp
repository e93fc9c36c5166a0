// The level script: carriers at their steps, the hazard phases' timing and waves, the boss rush's
// extra hit points, Enemy5's spread and the dialogues' line actions.
#include "game/GameHarness.h"

#include "app/LoadingScene.h"
#include "app/ResourceLists.h"
#include "base/Random.h"
#include "battle/LevelScript.h"
#include "battle/MainScene.h"
#include "enemies/bosses/Boss_Armature.h"
#include "field/NextSpeak.h"
#include "player/Laser.h"
#include "player/MainRole_Armature.h"
#include "scene/Sprite.h"

#include <algorithm>
#include <cstdlib>

using namespace engine;
using gametest::GameTest;

namespace {

// Tests drive the script in two ways: by stepping frames, where timing matters, or by setting
// waveStep and calling addEnemy(0), which runs that step at once and moves waveStep on.
class LevelScriptTest : public GameTest {
protected:
    /// A battle of `level` with its script running from the opening dialogue.
    MainScene* scripted(int level, int character = 1, long seed = 7) {
        // The seed is fixed before the scene is built, so the draws made while building it, such
        // as the steps that bring carriers, repeat from run to run.
        Random::forceSeed(seed);
        registerMenuPasses();
        LoadingScene::registerPass(battleLoadingPass(level), false);
        settings().setInt("selectPassIndex", level);
        settings().setInt("bearIndex", character);
        Director::instance().runWithScene(MainScene::scene());
        // The running battle is reached through the global mainS, so it can be read only after
        // runWithScene. Callers have to check the result for null.
        MainScene* scene = mainS.get();
        if (scene) scene->scriptInvincible = true;
        return scene;
    }
    /// Closes the opening dialogue page by page (as taps do).
    static void tapThroughOpening(MainScene* scene) {
        // The loop ends when the dialogue layer is gone; the limit of 20 pages keeps a dialogue
        // that never closes from hanging the test.
        for (int page = 0; page < 20 && scene->dialogueLayer; ++page) {
            scene->speakTicks = 0;
            scene->speakFinishCallback();
        }
    }
    /// A battle of `level` past its opening dialogue that has just run step `step`.
    MainScene* atStep(int level, int step) {
        // Closing the opening runs step 1, so its enemies are already there. The steps between it
        // and the wanted one are skipped, and afterwards waveStep is one past the step asked for.
        MainScene* scene = scripted(level);
        if (!scene) return nullptr;
        tapThroughOpening(scene);
        scene->waveStep = step;
        scene->addEnemy(0);
        return scene;
    }
    // One carrier run: the step that started it, whether owls (true) or monkeys (false) bring it,
    // and the prop types it carries.
    struct CarrierSeen {
        int step;
        bool owls;
        std::vector<int> props;
    };
    /// Runs steps 1 to 6 one after another and notes the carrier runs each starts.
    static std::vector<CarrierSeen> carriersOfFirstSteps(MainScene* scene) {
        std::vector<CarrierSeen> seen;
        scene->waveStep = 1;
        for (int step = 1; step <= 6; ++step) {
            // The steps are called back to back with no frames between them, so the carriers are
            // only scheduled here and their callbacks don't run.
            scene->addEnemy(0);
            const bool owls = scene->isScheduled(&MainScene::addmaotouying);
            const bool monkeys = scene->isScheduled(&MainScene::addMonkey);
            if (owls || monkeys) {
                // Only the first carriedPropCount entries belong to this run, so the copy stops
                // there and leaves out the rest of the array.
                seen.push_back(
                    {step, owls, {scene->carriedPropTypes.begin(), scene->carriedPropTypes.begin() + scene->carriedPropCount}});
            }
            // Both callbacks are taken off again after each step. A run left scheduled would be
            // noted a second time at the next step.
            scene->unschedule(&MainScene::addmaotouying);
            scene->unschedule(&MainScene::addMonkey);
        }
        return seen;
    }
};

TEST_F(LevelScriptTest, LevelOneSendsOwlsWithAShieldThenMonkeysWithFirePowerAtTwoStepsOfOneToSix) {
    // The two steps are drawn at random, so twelve seeds are tried: the steps may differ, but
    // their order, carriers and props may not.
    for (long seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        MainScene* scene = scripted(1, 1, seed);
        ASSERT_TRUE(scene);
        ASSERT_EQ(scene->animalSteps.size(), 2u);
        const std::vector<CarrierSeen> seen = carriersOfFirstSteps(scene);
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_LT(seen[0].step, seen[1].step);
        EXPECT_TRUE(seen[0].owls);
        EXPECT_EQ(seen[0].props, std::vector<int>{1});
        EXPECT_FALSE(seen[1].owls);
        EXPECT_EQ(seen[1].props, std::vector<int>{0});
        EXPECT_EQ(scene->carriersLeft, 0);
    }
}

TEST_F(LevelScriptTest, LevelFiveSendsItsFirstCarriersAtStepOne) {
    // Here the first carrier step is fixed at 1 whatever the seed, unlike level 1, where it is
    // only known to come before the second.
    for (long seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        MainScene* scene = scripted(5, 2, seed);
        ASSERT_TRUE(scene);
        const std::vector<CarrierSeen> seen = carriersOfFirstSteps(scene);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen[0].step, 1);
        EXPECT_EQ(scene->animalSteps[0], 1);
    }
}

TEST_F(LevelScriptTest, TheOpeningDialogueShowsItsLinesThenStartsPlayAndTheFirstStep) {
    MainScene* scene = scripted(1);
    ASSERT_TRUE(scene);
    EXPECT_TRUE(scene->dialogueLayer);
    EXPECT_EQ(scene->waveStep, 1);
    ASSERT_TRUE(scene->dialogueBoxA && scene->dialogueBoxB);
    EXPECT_FALSE(scene->dialogueBoxA->isVisible());
    // One frame short of the first line, so that the single step after it pins the change to frame
    // 82.
    step(81);
    EXPECT_EQ(scene->dialogueLine, 0); // the first line comes after 82 frames
    step(1);
    EXPECT_EQ(scene->dialogueLine, 1);
    EXPECT_TRUE(scene->dialogueBoxA->isVisible());
    EXPECT_FALSE(scene->dialogueBoxB->isVisible());
    ASSERT_TRUE(scene->dialogueArrow);
    EXPECT_EQ(scene->dialogueArrow->getPosition(), (Vec2{432, 465}));
    step(182); // the next line after 182 frames: box B with its arrow
    EXPECT_EQ(scene->dialogueLine, 2);
    EXPECT_FALSE(scene->dialogueBoxA->isVisible());
    EXPECT_TRUE(scene->dialogueBoxB->isVisible());
    EXPECT_EQ(scene->dialogueArrow->getPosition(), (Vec2{50, 220}));
    tapThroughOpening(scene);
    EXPECT_FALSE(scene->dialogueLayer);
    EXPECT_FALSE(scene->dialogueBoxA);
    EXPECT_FALSE(scene->dialogueArrow);
    EXPECT_FALSE(scene->isScheduled(&MainScene::updateSpeak));
    // The line counter goes back to 0 when the dialogue closes, and the script moves on in the
    // same call.
    EXPECT_EQ(scene->dialogueLine, 0);
    EXPECT_EQ(scene->waveStep, 2); // step 1 ran: one Enemy3
    EXPECT_EQ(scene->enemyList.size(), 1u);
    EXPECT_EQ(scene->enemiesLeft, 9);
}

TEST_F(LevelScriptTest, TheMidDialogueClosesWithTheNextStepAndTheScrollOfItsLevel) {
    for (int level : {1, 3}) {
        SCOPED_TRACE(level);
        MainScene* scene = scripted(level);
        ASSERT_TRUE(scene);
        tapThroughOpening(scene);
        // Step 11 opens the dialogue with index 1. Nobody taps here: stepping frames alone has to
        // show its line and then close it.
        scene->waveStep = 11;
        scene->addEnemy(0);
        EXPECT_EQ(scene->dialogueIndex, 1);
        step(183);
        EXPECT_TRUE(scene->dialogueBoxA && scene->dialogueBoxA->isVisible());
        step(182);
        EXPECT_FALSE(scene->dialogueBoxA);
        // Closing the dialogue runs step 12 by itself, which leaves waveStep at 13.
        EXPECT_EQ(scene->waveStep, 13); // step 12, the hazard phase, ran
        EXPECT_EQ(scene->scrollSpeed, level == 3 ? 6 : 12);
    }
}

TEST_F(LevelScriptTest, TheHintMissilePhaseRunsNineWavesThenTheWarningTwoSecondsLater) {
    MainScene* scene = atStep(1, 12);
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->battlePhase, 1);
    std::vector<int> waveFrames;
    int warningFrame = -1;
    // Runs at most 9 × 120 + 200 = 1280 frames and stops once waveStep reaches 14. If that never
    // happens, warningFrame stays at -1 and the check on it fails.
    for (int frame = 1; frame <= 9 * 120 + 200 && warningFrame < 0; ++frame) {
        const int before = scene->hazardWave;
        step(1);
        // A wave is recognised by hazardWave going up within a single frame, so the spacing below
        // is exact to the frame.
        if (scene->hazardWave > before) waveFrames.push_back(frame);
        if (scene->waveStep == 14) warningFrame = frame;
    }
    ASSERT_EQ(waveFrames.size(), 9u);
    // Nine waves have eight gaps of 120 frames, so the last comes 960 frames after the first. The
    // ending tick follows at 1080 and the warning at about 1200.
    for (size_t n = 1; n < waveFrames.size(); ++n) EXPECT_EQ(waveFrames[n] - waveFrames[n - 1], 120);
    // the tenth tick of 120 ends the phase; its next step comes 2 s later
    EXPECT_NEAR(warningFrame - waveFrames[0], 9 * 120 + 120, 2);
    EXPECT_EQ(scene->hazardTick, 0);
}

// Seed 1's 39th wave draws 147, 330 and 239 for four markers and leaves no room for the fourth:
// redrawing it for ever hung level 4. That wave has three.
TEST_F(LevelScriptTest, RandomHintMissileWavesKeepTheirMarkersFiftyPointsApart) {
    for (long seed : {3L, 1L}) {
        // Both seeds are set again for each run, so that the draws start from a known point and
        // the 39th wave can be compared with fixed numbers.
        Random::forceSeed(seed);
        Random::seedRandom(seed);
        for (int wave = 0; wave < 3000; ++wave) {
            std::vector<int> xs = randomHintPositions();
            ASSERT_GE(xs.size(), 2u);
            ASSERT_LE(xs.size(), 4u);
            if (seed == 1 && wave == 38) {
                // Compared before sorting, in the order drawn. With a gap of 50, 147 rules out 98
                // to 196, 239 rules out 190 to 288 and 330 rules out 281 to 379, which together
                // cover the whole range from 100 to 379.
                EXPECT_EQ(xs, (std::vector<int>{147, 330, 239}));
            }
            // Once sorted, the smallest distance between two markers is between neighbours, so
            // checking those is enough.
            std::sort(xs.begin(), xs.end());
            EXPECT_GE(xs.front(), 100);
            EXPECT_LE(xs.back(), 379);
            for (size_t n = 1; n < xs.size(); ++n) ASSERT_GE(xs[n] - xs[n - 1], kRandomHintMinGap);
        }
    }
}

TEST_F(LevelScriptTest, TheRandomHintMissilePhaseHasSixteenWaves) {
    MainScene* scene = atStep(4, 13);
    ASSERT_TRUE(scene);
    step(2001);
    EXPECT_EQ(scene->hazardWave, 16);
    // Two frames after the sixteenth wave is confirmed, the phase must have taken its callback off
    // and set its tick back to 0.
    step(2);
    EXPECT_FALSE(scene->isScheduled(&MainScene::addHintMissile4));
    EXPECT_EQ(scene->hazardTick, 0);
}

TEST_F(LevelScriptTest, TheLaserPhaseShowsItsSevenPatternsThenTheSameInReverse) {
    for (int w = 0; w < 7; ++w) {
        // Wave 13 mirrors wave 0 and wave 7 mirrors wave 6, so seven patterns fill 14 waves and
        // index 14 is empty.
        const std::span<const int> there = laserWave(w), back = laserWave(13 - w);
        EXPECT_TRUE(std::equal(there.begin(), there.end(), back.begin(), back.end())) << w;
    }
    EXPECT_EQ(std::vector<int>(laserWave(5).begin(), laserWave(5).end()), (std::vector<int>{90, 150, 210, 270, 330, 390}));
    EXPECT_TRUE(laserWave(14).empty());

    MainScene* scene = atStep(2, 12);
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->battlePhase, 2);
    for (int wave = 0; wave < 14; ++wave) {
        // The first wave comes in the first frame and the others 150 frames apart. Stepping 149
        // and then 1 puts the wave alone in the measured frame.
        if (wave > 0) step(149);
        const size_t before = scene->laserList.size();
        step(1);
        // The sizes are unsigned, so the smaller one is subtracted: a list that shrank in this
        // frame gives 0 and not a huge number.
        EXPECT_EQ(scene->laserList.size() - std::min(before, scene->laserList.size()), laserWave(wave).size()) << wave;
    }
    // The phase stays on for one more interval after its last wave, then removes its callback and
    // sets battlePhase to 0.
    step(150);
    EXPECT_FALSE(scene->isScheduled(&MainScene::addLaser));
    EXPECT_EQ(scene->battlePhase, 0);
}

TEST_F(LevelScriptTest, AirdropWavesFollowTheirZigzagsAndRows) {
    const auto first = airdropWave(0);
    // The points fit a zigzag in steps of 50: x goes from 161 up to 411 over five steps, then down
    // to 111 over six, while y falls from 647 to 97.
    EXPECT_EQ(first[0].point, (Vec2{161, 647}));
    EXPECT_EQ(first[5].point, (Vec2{411, 397}));
    EXPECT_EQ(first[11].point, (Vec2{111, 97}));
    EXPECT_FLOAT_EQ(first[11].delay, 3.6f);
    EXPECT_EQ(airdropWave(4)[11].point, (Vec2{369, 797}));
    const auto rows = airdropWave(5);
    // Points 10 and 11 share one height: the rows hold two drops each, and this is the sixth. Its
    // delay of 1.8 is half the 3.6 that the twelfth drop of the zigzag has.
    EXPECT_EQ(rows[10].point, (Vec2{416, 816}));
    EXPECT_EQ(rows[11].point, (Vec2{64, 816}));
    EXPECT_FLOAT_EQ(rows[11].delay, 1.8f);
    EXPECT_EQ(airdropWave(8)[3].point, airdropWave(2)[3].point);
}

TEST_F(LevelScriptTest, EachBossOfTheRushCostsTheExtraTimesTheBossesBeforeIt) {
    MainScene* scene = scripted(6);
    ASSERT_TRUE(scene);
    tapThroughOpening(scene);
    scene->bossRushCount = 0; // step 1 made the first boss already
    const int codes[] = {34, 30, 32, 33, 29, 31};
    for (int k = 0; k < 6; ++k) {
        // The extra is multiplied by the number of bosses before: the first gets nothing, the
        // third 2 × 1000 and the sixth 5 × 15000 = 75000.
        const int extra = k == 5 ? 15000 : 1000;
        ASSERT_EQ(scene->bossRushCount, k);
        // A boss made directly, without the rush, gives the plain hit points to compare with. The
        // script's codes lie 28 above the numbers create() takes, so 34 is boss 6.
        Boss_Armature* plain = Boss_Armature::create(scene, codes[k] - 28, 240, 2);
        ASSERT_TRUE(plain);
        const int base = plain->hitPoints;
        scene->switchBossEnemy(1, codes[k], extra);
        ASSERT_TRUE(scene->boss);
        EXPECT_EQ(scene->boss->hitPoints, base + extra * k) << codes[k];
    }
    const int left = scene->enemiesLeft;
    scene->switchBossEnemy(1, 12, 600); // not a boss code: nothing, no count
    // A code that is no boss leaves enemiesLeft alone here, while switchMainEnemy lowers it even
    // for a code that makes nothing.
    EXPECT_EQ(scene->enemiesLeft, left);
    EXPECT_EQ(scene->bossRushCount, 6);
}

TEST_F(LevelScriptTest, EnemyFiveSpreadsFromBeyondBothEdges) {
    Random::forceSeed(11);
    Random::seedRandom(11);
    for (int count = 1; count <= 6; ++count) {
        // The positions are drawn at random, so each count is tried 50 times against the limits.
        for (int round = 0; round < 50; ++round) {
            const std::vector<float> xs = enemy5Spread(count);
            ASSERT_EQ(int(xs.size()), count);
            EXPECT_GE(xs[0], -199);
            EXPECT_LE(xs[0], -100);
            if (count > 1) {
                EXPECT_GE(xs[1], 530);
                EXPECT_LE(xs[1], 629);
            }
            for (int n = 2; n < count; ++n) {
                // Even entries run on from the left edge and odd ones from the right, each placed
                // relative to the entry two before it. For a count of 4 the parts are 75 and 40,
                // so the gaps lie within 126 to 200 and 91 to 130.
                const int part = (n % 2 == 0 ? 300 : 160) / count;
                const float gap = xs[size_t(n)] - xs[size_t(n - 2)];
                EXPECT_GE(gap, part + 51);
                EXPECT_LE(gap, 2 * part + 50);
            }
        }
    }
}

TEST_F(LevelScriptTest, AHugeEnemyFiveCountStillSpreadsToTheRight) {
    // With 400 enemies, both 300 / 400 and 160 / 400 are 0 in whole numbers, and a gap from 51 to
    // 50 would be an empty range. The 52 asked for below is what a part of 1 gives.
    const std::vector<float> xs = enemy5Spread(400);
    ASSERT_EQ(xs.size(), 400u);
    for (size_t n = 2; n < xs.size(); ++n) EXPECT_GE(xs[n] - xs[n - 2], 52) << n;
}

TEST_F(LevelScriptTest, SpawningLowersEnemiesLeftWhetherOrNotTheCodeMakesAnything) {
    MainScene* scene = scripted(1);
    ASSERT_TRUE(scene);
    tapThroughOpening(scene);
    const size_t before = scene->enemyList.size();
    const int left = scene->enemiesLeft;
    // Code 7 adds nothing to the enemy list, yet the three asked for are still taken off
    // enemiesLeft.
    scene->switchMainEnemy(3, 7);
    EXPECT_EQ(scene->enemyList.size(), before);
    EXPECT_EQ(scene->enemiesLeft, left - 3);
    scene->switchMainEnemy(2, 3);
    EXPECT_EQ(scene->enemyList.size(), before + 2);
    scene->switchMainEnemy(1, 29);
    EXPECT_TRUE(scene->boss);
    // The three calls asked for 3, 2 and 1 enemies, 6 together; the boss counts like the others.
    EXPECT_EQ(scene->enemiesLeft, left - 6);
}

} // namespace
