// The loading scene: its wait, its dots, what each pass registers, where it leads, the music.
#include "game/GameHarness.h"

#include "app/GameScenes.h"
#include "app/LoadingScene.h"
#include "app/ResourceLists.h"
#include "armature/ArmatureDataManager.h"
#include "base/Random.h"
#include "ui/Widget.h"

#include <cstdlib>
#include <ostream>
#include <set>

using namespace engine;
using gametest::GameTest;

namespace {

class LoadingTest : public GameTest {
protected:
    /// Runs the loading scene of `target`; a battle's (4) comes after the menus' passes, as in the game.
    LoadingScene* start(int target) {
        registerGameScenes();
        if (target == 4) registerMenuPasses();
        Director::instance().runWithScene(LoadingScene::scene(target));
        step(1);
        return dynamic_cast<LoadingScene*>(Director::instance().getRunningScene()->getChildren().front());
    }
    // A dot that is missing from the layout reads as hidden, so it lowers the count instead of
    // crashing the test.
    static bool dotShown(LoadingScene* scene, int n) {
        ui::Widget* dot = ui::seekWidgetByName(scene, "loadingPoint" + std::to_string(n));
        return dot && dot->isVisible();
    }
};

TEST_F(LoadingTest, DotsGrowEveryTenthOfASecondAndStartAgain) {
    LoadingScene* scene = start(2);
    ASSERT_TRUE(scene);
    // Started on frame 1: 0.1 s later one dot, then two, three, then one again.
    std::vector<int> counts;
    // At 60 frames a second a tenth is 6 frames. Four rounds plus the frame in start() make 25,
    // still short of the 32nd, on which loading begins; a sixth round would run past it.
    for (int tenth = 1; tenth <= 4; ++tenth) {
        step(6);
        counts.push_back(int(dotShown(scene, 1)) + int(dotShown(scene, 2)) + int(dotShown(scene, 3)));
    }
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 1}));
}

TEST_F(LoadingTest, LoadingStartsAfterThirtyOneFramesAndCountsThePass) {
    start(1);
    // With the frame from start() this makes 31, the last one on which nothing may have been
    // loaded.
    step(30);
    EXPECT_EQ(Global::instance()->loadCount, 0);
    EXPECT_FALSE(settings().getBool("isInit"));
    step(1); // the 32nd call of startLoad
    EXPECT_EQ(Global::instance()->loadCount, 1);
    EXPECT_TRUE(settings().getBool("isInit")); // first-start settings written first
    EXPECT_TRUE(ArmatureDataManager::shared().getArmatureData("ZQV_Effect_DaZhao_Armature"));
    EXPECT_EQ(audio_->calls().front().kind, RecordingAudioBackend::Kind::PreloadMusic);
    step(2); // the asynchronous armature completes on the next frame; the title follows
    step(40);
    EXPECT_EQ(gametest::runningSceneName(), "FirstScene");
}

TEST_F(LoadingTest, EachMenuPassAddsOneToTheCount) {
    // The order matters: loadCount is zeroed in SetUp but not between rounds, so it climbs 1, 2, 3
    // and equals the target each time.
    for (int target = 1; target <= 3; ++target) {
        start(target);
        step(40);
        EXPECT_EQ(Global::instance()->loadCount, target);
        Director::instance().reset();
    }
}

TEST_F(LoadingTest, EveryBattleRestartsTheBattleMusicWithAFreshChoice) {
    settings().setBool("sound", true);
    // With the tutorial marked as done, the pass leads to the ordinary battle rather than the
    // tutorial one.
    settings().setBool("isGuide", true);
    settings().setInt("selectPassIndex", 1);
    std::set<std::string> tracks;
    // Fixed seeds keep the result repeatable. If all six drew the same track, the set would hold
    // one entry and the last check would fail.
    for (long seed : {1L, 2L, 3L, 4L, 5L, 6L}) {
        Random::forceSeed(seed); // the battle seeds the generator the choice is drawn from
        start(4);
        step(40);
        ASSERT_TRUE(audio_->isMusicPlaying());
        std::string music = audio_->currentMusic();
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: "sound/passSound1.mp3" gives 0.
        EXPECT_EQ(music.rfind("sound/passSound", 0), 0u) << music;
        tracks.insert(music);
        Director::instance().reset();
    }
    EXPECT_GT(tracks.size(), 1u);
}

TEST_F(LoadingTest, WithSoundOffNoMusicStarts) {
    settings().setBool("sound", false);
    settings().setBool("isGuide", true);
    settings().setInt("selectPassIndex", 2);
    start(4);
    // The same 40 frames after which the test above finds music playing, so the silence does not
    // come from looking too early.
    step(40);
    EXPECT_FALSE(audio_->isMusicPlaying());
}

struct LevelCase {
    int level;
    std::vector<std::string> first, last; // the first two and the last armature of the level's list
};

class BattleListTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(BattleListTest, RegistersTheLevelsArmaturesInOrderThenTheOwl) {
    LoadingPass pass = battleLoadingPass(GetParam().level);
    // The fatal checks guard the indexing below, which would read out of bounds on an empty list.
    ASSERT_EQ(pass.steps.size(), 1u);
    const auto& list = pass.steps[0].armatures;
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(list[0].name, GetParam().first[0]);
    EXPECT_EQ(list[1].name, GetParam().first[1]);
    EXPECT_EQ(list.back().name, GetParam().last[0]);
    EXPECT_EQ(pass.last.name, "ZQV_Animal_Armature2");
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LevelCase.
void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << "level " << c.level;
}

INSTANTIATE_TEST_SUITE_P(
    Levels, BattleListTest,
    ::testing::Values(LevelCase{1, {"ZQV_Enemy_AnimalArmature9", "ZQV_Enemy_AnimalArmature1"}, {"ZQV_Boos_Armature1"}},
                      LevelCase{2, {"ZQV_Effect_Laser_Armature1", "ZQV_Enemy_AnimalArmature12"}, {"ZQV_Boos_Armature2"}},
                      LevelCase{3, {"ZQV_Effect_Airdrop_Armature", "ZQV_Enemy_AnimalArmature13"}, {"ZQV_Boos_Armature5"}},
                      LevelCase{4, {"ZQV_Enemy_AnimalArmature13", "ZQV_Enemy_AnimalArmature1"}, {"ZQV_Boos_Armature4"}},
                      LevelCase{5, {"ZQV_Effect_Airdrop_Armature", "ZQV_Effect_Laser_Armature1"}, {"ZQV_Enemy_AnimalArmature10"}},
                      LevelCase{6, {"ZQV_Effect_Laser_Armature1", "ZQV_Boos_Armature1"}, {"ZQV_Boos_Armature6"}}),
    [](const auto& p) { return "Level" + std::to_string(p.param.level); });

TEST(BattleList, TwoSheetBossesAndOutOfRangeLevels) {
    EXPECT_EQ(battleLoadingPass(1).steps[0].armatures.back().sheets, 2);
    EXPECT_EQ(battleLoadingPass(6).steps[0].armatures[2].sheets, 2); // boss 3
    EXPECT_TRUE(battleLoadingPass(0).steps.empty());
    EXPECT_TRUE(battleLoadingPass(7).steps.empty());
    // A level out of range still carries its last armature, so only the empty steps tell that
    // there is no such level.
    EXPECT_EQ(battleLoadingPass(7).last.name, "ZQV_Animal_Armature2");
}

} // namespace
