// Practice from a step: the script's own state and the actors it makes equal those of a battle
// played (every enemy shot down, every dialogue tapped on) to that step with the same seed; the
// run saves nothing in the real save but its record.
#include "game/GameHarness.h"

#include "app/GameFlags.h"
#include "app/LoadingScene.h"
#include "app/ResourceLists.h"
#include "app/SceneFlow.h"
#include "app/SettingsKeys.h"
#include "automation/DumpRegistry.h"
#include "automation/StateDump.h"
#include "base/Random.h"
#include "battle/MainScene.h"
#include "battle/ScriptDump.h"
#include "enemies/EnemyDump.h"
#include "enemies/Enemy_Armature.h"
#include "enemies/bosses/BossDump.h"
#include "replay/BattleSession.h"

#include <vector>

using namespace engine;
using gametest::GameTest;

namespace {

class PracticeTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        EnemyDump::install();
        BossDump::install();
        ScriptDump::install();
    }
    void TearDown() override {
        DumpRegistry::clear();
        GameTest::TearDown();
    }
    MainScene* start(int level, int practiceStep, long seed = 11) {
        writeStartSettings(settings());
        Random::forceSeed(seed);
        registerMenuPasses();
        LoadingScene::registerPass(battleLoadingPass(level), false);
        settings().setInt("selectPassIndex", level);
        settings().setInt("bearIndex", 1);
        BattleSession::requestPractice(practiceStep);
        Director::instance().runWithScene(MainScene::scene());
        MainScene* scene = mainS.get();
        if (scene) scene->scriptInvincible = true;
        return scene;
    }

    /// Plays until step `step` has run: every enemy on the field is shot down, every dialogue
    /// line is tapped on. False when it did not get there in time.
    static bool playTo(MainScene* scene, int step) {
        for (int frame = 0; frame < 40000 && scene->waveStep <= step; ++frame) {
            if (scene->isScheduled(&MainScene::updateSpeak)) {
                scene->speakTicks = 0;
                scene->speakFinishCallback();
                if (scene->waveStep > step) break;
            }
            // As the player's bullets do: a killed enemy leaves the list.
            for (Enemy_Armature* enemy : std::vector<Enemy_Armature*>(scene->enemyList.begin(), scene->enemyList.end())) {
                if (enemy->collisionWithFatalBullet(100000)) scene->enemyList.eraseObject(enemy);
            }
            GameTest::step(1);
        }
        return scene->waveStep == step + 1;
    }

    /// The script's state and the actors on the field: what practice must reproduce.
    static DumpValue scriptState(const MainScene& scene) {
        DumpValue battle = StateDump::battle(scene);
        DumpValue out = DumpValue::object();
        for (const char* key : {"passIndex", "scrollSpeed", "battlePhase", "waveStep", "enemiesToKill", "enemiesLeft",
                                "carriersLeft", "hazardTick", "hazardWave", "finalBossFlag", "bossRushCount", "script"}) {
            if (const DumpValue* value = battle.find(key)) out.set(key, *value);
        }
        DumpValue actors = DumpValue::array();
        const DumpValue* enemies = battle.find("lists")->find("enemyList")->find("items");
        for (size_t n = 0; n < enemies->size(); ++n) {
            DumpValue actor = DumpValue::object();
            for (const char* key : {"class", "hitPoints", "state", "spawnX", "stopY", "boss"}) {
                if (const DumpValue* value = enemies->at(n).find(key)) actor.set(key, *value);
            }
            actors.push(std::move(actor));
        }
        out.set("enemies", std::move(actors));
        out.set("carriersSent",
                DumpValue::boolean(scene.isScheduled(&MainScene::addMonkey) || scene.isScheduled(&MainScene::addmaotouying)));
        return out;
    }
};

TEST_F(PracticeTest, StartingAtAStepGivesTheScriptStateOfPlayingToIt) {
    struct Case {
        int level, step;
        const char* what;
    };
    for (const Case& c : {Case{1, 4, "a wave after the first carriers' chances"}, Case{1, 9, "the mid-boss after a warning"},
                          Case{1, 14, "the boss after the coin stage, the mid dialogue and the hint missiles"},
                          Case{2, 13, "the warning after the laser phase"}, Case{3, 14, "level 3's boss after its airdrops"},
                          Case{4, 13, "the random hint missiles after the planes"},
                          Case{6, 9, "the last boss after the five bosses, the coin stage and the hazards"},
                          Case{5, 15, "a mid-boss of the rush after the attack restart and planes"}}) {
        SCOPED_TRACE(std::to_string(c.level) + " step " + std::to_string(c.step) + ": " + c.what);
        MainScene* played = start(c.level, -1);
        ASSERT_TRUE(played);
        ASSERT_TRUE(playTo(played, c.step));
        const DumpValue wanted = scriptState(*played);
        Director::instance().reset();

        MainScene* practised = start(c.level, c.step);
        ASSERT_TRUE(practised);
        EXPECT_EQ(practised->practiceStep, c.step);
        EXPECT_EQ(scriptState(*practised).toJson(), wanted.toJson());
        Director::instance().reset();
    }
}

TEST_F(PracticeTest, AStepOutsideTheScriptIsRefusedAndTheBossStepIsTheFinalOne) {
    MainScene* scene = start(2, -1);
    ASSERT_TRUE(scene);
    EXPECT_FALSE(scene->startPractice(0));
    EXPECT_FALSE(scene->startPractice(MainScene::stepCountOf(2)));
    EXPECT_EQ(scene->practiceStep, -1);
    EXPECT_EQ(MainScene::bossStepOf(1), 14);
    EXPECT_EQ(MainScene::bossStepOf(4), 15);
    EXPECT_EQ(MainScene::bossStepOf(6), 9);
    EXPECT_EQ(MainScene::bossStepOf(7), -1);
}

TEST_F(PracticeTest, APracticeRunSavesNothingButItsRecord) {
    MainScene* scene = start(1, 15); // the closing coin stage
    ASSERT_TRUE(scene);
    settings().setInt("money", 300);
    const int lives = settings().getInt("life"), bombs = settings().getInt("daZhaoNum");
    ASSERT_TRUE(settingsSandboxed());
    scene->addMoney(40);
    scene->levelWon(); // the win overlay saves coins and unlocks the next level, in the sandbox
    setSetting(IntSetting::life, 1);
    setSetting(IntSetting::daZhaoNum, 0);
    setSetting(BoolSetting::sound, false); // the player's own: it goes through
    EXPECT_EQ(getSetting(IntSetting::nextPassIndex), 2);
    SceneFlow::winAgain();
    EXPECT_FALSE(settingsSandboxed());
    EXPECT_EQ(settings().getInt("money"), 300);
    EXPECT_EQ(settings().getInt("nextPassIndex"), 1);
    EXPECT_EQ(settings().getInt("selectPassIndex"), 1);
    EXPECT_EQ(settings().getInt("life"), lives);
    EXPECT_EQ(settings().getInt("daZhaoNum"), bombs);
    EXPECT_FALSE(settings().getBool("sound"));
    EXPECT_EQ(practiceBest(1, 15), MainScene::stepCountOf(1) + 1);
    // A worse result later keeps the record.
    EXPECT_FALSE(recordPracticeResult(1, 15, 3));
    EXPECT_EQ(practiceBest(1, 15), MainScene::stepCountOf(1) + 1);
}

} // namespace
