// The application shell: start-up settings, background and foreground, the splash and the
// scene map.
#include "ExpectLogProblems.h"
#include "game/GameHarness.h"

#include "app/GameApplication.h"
#include "app/LogoScene.h"
#include "app/SceneFlow.h"
#include "app/SettingsKeys.h"
#include "battle/GuideScene.h"
#include "battle/MainScene.h"
#include "cache/PlaceholderCatalog.h"
#include "scene/Node.h"
#include "scene/Scene.h"
#include <ostream>

using namespace engine;
using gametest::GameTest;

namespace {

TEST_F(GameTest, FirstStartWritesEveryDefaultAndLaterStartsOnlyResetIsMainScene) {
    writeStartSettings(settings());
    for (const SettingsKey& key : kSettingsKeys) {
        if (key.firstStart) {
            EXPECT_TRUE(settings().has(key.name)) << key.name;
            EXPECT_EQ(key.isBool ? int(settings().getBool(key.name)) : settings().getInt(key.name), key.firstStartValue) << key.name;
        }
    }
    EXPECT_TRUE(settings().getBool("sound"));
    EXPECT_EQ(settings().getInt("life"), 2);
    settings().setInt("money", 1234);
    settings().setBool("isMainScene", true); // killed while the shop covered a battle
    settings().setBool("sound", false);
    writeStartSettings(settings());
    EXPECT_EQ(settings().getInt("money"), 1234);
    EXPECT_FALSE(settings().getBool("sound"));
    EXPECT_FALSE(settings().getBool("isMainScene"));
    EXPECT_FALSE(settings().has("continue")); // the daily reward writes its own keys
}

TEST_F(GameTest, GlobalSetAllPausePausesAndResumesTheWholeSubtree) {
    Scene* scene = Scene::create();
    Director::instance().runWithScene(scene);
    step(1);
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(a);
    a->addChild(b);
    int ta = 0, tb = 0;
    a->schedule([&](float) { ++ta; }, "t");
    b->schedule([&](float) { ++tb; }, "t");
    Global::setAllPause(a, true);
    step(3);
    EXPECT_EQ(ta + tb, 0);
    Global::setAllPause(a, false);
    step(3);
    EXPECT_EQ(ta, 3);
    EXPECT_EQ(tb, 3);
}

// Background and foreground in every state of the flags.
class LifecycleTest : public GameTest {
protected:
    void enterBattle() {
        startBattle(1, 1);
        AudioEngine::shared().playBackgroundMusic("sound/passSound1.mp3", true);
    }
    GameApplication app_{[] { return Scene::create(); }};
};

TEST_F(LifecycleTest, InAMenuTheMusicPausesAndResumes) {
    app_.applicationDidFinishLaunching();
    step(1);
    AudioEngine::shared().playBackgroundMusic("sound/menu.mp3", true);
    app_.applicationDidEnterBackground();
    EXPECT_TRUE(audio_->isMusicPaused());
    app_.applicationWillEnterForeground();
    EXPECT_TRUE(audio_->isMusicPlaying());
    EXPECT_EQ(bridge_->calls, (std::vector<std::string>{"BrivoOnPause", "BrivoOnResume"}));
}

TEST_F(LifecycleTest, ARunningBattleComesBackPausedAndSilent) {
    enterBattle();
    ASSERT_TRUE(isInMainScene);
    app_.applicationDidEnterBackground();
    EXPECT_TRUE(isInPause);
    EXPECT_TRUE(Director::instance().isPaused());
    app_.applicationWillEnterForeground();
    EXPECT_TRUE(isInPause);
    EXPECT_FALSE(audio_->isMusicPlaying());
    EXPECT_TRUE(Director::instance().isPaused());
}

TEST_F(LifecycleTest, WithThePauseOverlayUpNothingChanges) {
    enterBattle();
    mainS->pauseCallback();
    size_t calls = audio_->calls().size();
    app_.applicationDidEnterBackground();
    EXPECT_EQ(audio_->calls().size(), calls); // no second overlay, nothing more to silence
    app_.applicationWillEnterForeground();
    EXPECT_FALSE(audio_->isMusicPlaying()); // the music stays paused
}

// A battle replaced by the level map is gone: mainS reads null, and going to the background
// treats the map as the menu it is (the music pauses) instead of calling into the old battle.
TEST_F(LifecycleTest, AfterTheBattleIsReplacedTheBackgroundHookActsAsInAMenu) {
    enterBattle();
    ASSERT_TRUE(isInMainScene);
    Director::instance().replaceScene(SceneFlow::make(SceneId::SeclectPass));
    step(2);
    ASSERT_FALSE(mainS);
    AudioEngine::shared().playBackgroundMusic("sound/menu.mp3", true);
    app_.applicationDidEnterBackground();
    EXPECT_TRUE(audio_->isMusicPaused());
    EXPECT_FALSE(isInPause);
    EXPECT_FALSE(Director::instance().isPaused());
    app_.applicationWillEnterForeground();
    EXPECT_TRUE(audio_->isMusicPlaying());
}

TEST_F(LifecycleTest, DuringTheReviveCountdownTheEngineFreezesAndThawsIt) {
    enterBattle();
    isInReviveLayer = true;
    int ticks = 0;
    Director::instance().getRunningScene()->schedule([&](float) { ++ticks; }, "countdown", 1.0f);
    step(30);
    app_.applicationDidEnterBackground();
    step(600);
    EXPECT_EQ(ticks, 0);
    EXPECT_FALSE(isInPause);
    app_.applicationWillEnterForeground();
    step(30);
    EXPECT_EQ(ticks, 1); // continues from where it stopped
}

TEST_F(GameTest, SplashRunsItsSequenceThenTheFirstLoadingPass) {
    PlaceholderLook logo;
    logo.width = 300;
    logo.height = 120;
    PlaceholderCatalog::shared().add("logo1.png", logo);
    PlaceholderCatalog::shared().add("logo2.png", logo);
    Director::instance().runWithScene(LogoScene::scene());
    step(1);
    while (runningLayer() == "LogoScene" && Director::instance().getFrameCount() < 400) step(1);
    EXPECT_EQ(audio_->timesPlayed("sound/logo1.mp3"), 1);
    EXPECT_EQ(audio_->timesPlayed("sound/logo2.mp3"), 1);
    // The fly-in ends on frame 42 (0.6857143 s), the drop on 55 (0.2085 s more), the bounce and
    // the wait on 124 (1.14 s more); the loading scene runs from the next frame.
    EXPECT_EQ(Director::instance().getFrameCount(), 125u);
    EXPECT_EQ(runningLayer(), "LoadingScene");
}

struct FlowCase {
    const char* name;
    int loadCount;
    bool isInset;
    void (*trigger)();
    const char* expected;
};

class SceneMapTest : public GameTest, public ::testing::WithParamInterface<FlowCase> {};

TEST_P(SceneMapTest, LeadsWhereTheMapSays) {
    const FlowCase& c = GetParam();
    Director::instance().runWithScene(Scene::create());
    step(1);
    Global::instance()->loadCount = c.loadCount;
    settings().setBool("isInset", c.isInset);
    c.trigger();
    step(200); // through any transition
    EXPECT_EQ(gametest::runningSceneName(), c.expected);
}

void PrintTo(const FlowCase& c, std::ostream* os) {
    *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Triggers, SceneMapTest,
    ::testing::Values(FlowCase{"TitlePlayFirstPass", 1, false, SceneFlow::titlePlay, "LoadingScene"},
                      FlowCase{"TitlePlayAfterStory", 2, true, SceneFlow::titlePlay, "SeclectPassScene"},
                      FlowCase{"TitlePlayFirstEver", 2, false, SceneFlow::titlePlay, "InsetScene"},
                      FlowCase{"TitleStoryFirstPass", 1, false, SceneFlow::titleStory, "LoadingScene"},
                      FlowCase{"TitleStoryLater", 3, true, SceneFlow::titleStory, "InsetScene"},
                      FlowCase{"MapPlayNeedsLoading", 2, true, SceneFlow::levelMapPlay, "LoadingScene"},
                      FlowCase{"MapPlayLoaded", 3, true, SceneFlow::levelMapPlay, "SeclectBearScene"},
                      FlowCase{"ShopBackToMap", 3, true, SceneFlow::shopBack, "SeclectPassScene"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(GameTest, LoadingTwoShowsTheStoryOnceThenTheMap) {
    Director::instance().runWithScene(Scene::create());
    step(1);
    isEnterInset = true;
    settings().setBool("isInset", true);
    SceneFlow::loadingDone(2);
    step(2);
    EXPECT_EQ(gametest::runningSceneName(), "InsetScene");
    EXPECT_FALSE(isEnterInset);
    SceneFlow::loadingDone(2);
    step(100);
    EXPECT_EQ(gametest::runningSceneName(), "SeclectPassScene");
}

// A scene of the map without a registration, or whose factory fails, is a programming error: it
// is logged by name and the running scene stays, whether the trigger replaces or pushes.
TEST_F(GameTest, AnUnmadeSceneIsLoggedByNameAndTheRunningSceneStays) {
    Director::instance().runWithScene(SceneFlow::make(SceneId::SeclectBear));
    step(1);
    Scene* running = Director::instance().getRunningScene();
    SceneFlow::resetRegistrations();
    SceneFlow::registerScene(SceneId::Pintu, [](int) -> Scene* { return nullptr; });
    std::vector<std::string> errors;
    setLogSink([&errors](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error) errors.emplace_back(text);
    });
    {
        ExpectLogProblems expected(3);
        SceneFlow::bearBack();      // a fade to the level map
        SceneFlow::battleLevelUp(); // the shop pushed over the battle
        SceneFlow::bearPictures();  // a factory that fails
        step(100);
    }
    setLogSink(nullptr);
    EXPECT_EQ(Director::instance().getRunningScene(), running);
    EXPECT_FALSE(Director::instance().isInTransition());
    EXPECT_EQ(gametest::runningSceneName(), "SeclectBearScene");
    EXPECT_EQ(errors, (std::vector<std::string>{"scene map: SeclectPassScene has no registration; staying on the running scene",
                                                "scene map: GrowupScene has no registration; staying on the running scene",
                                                "scene map: PintuScene could not be made; staying on the running scene"}));
}

// The game registers every scene of the map, and each one makes the layer named after it.
TEST_F(GameTest, EveryMapSceneIsRegisteredAndMakesItsOwnLayer) {
    writeStartSettings(settings());
    registerMenuPasses();
    LoadingScene::registerPass(battleLoadingPass(1), false);
    SceneFlow::resetRegistrations(); // only the game's own
    registerGameScenes();
    for (int n = 0; n < kSceneCount; ++n) {
        SceneId id = SceneId(n);
        SCOPED_TRACE(SceneFlow::name(id));
        ASSERT_TRUE(SceneFlow::isRegistered(id));
        Director::instance().runWithScene(SceneFlow::make(id, id == SceneId::Loading ? 1 : 0));
        step(1);
        Scene* scene = Director::instance().getRunningScene();
        ASSERT_TRUE(scene && scene->getChildrenCount() > 0);
        EXPECT_STREQ(scene->getChildren().front()->className(), SceneFlow::name(id));
        Director::instance().reset();
    }
}

// The battle's loading pass leads to the tutorial battle until the tutorial is complete, then to
// the ordinary battle.
TEST_F(GameTest, TheBattlesLoadingPassLeadsToTheTutorialUntilItIsDone) {
    writeStartSettings(settings());
    registerMenuPasses();
    LoadingScene::registerPass(battleLoadingPass(1), false);
    registerGameScenes();
    for (bool done : {false, true}) {
        settings().setBool("isGuide", done);
        Director::instance().runWithScene(SceneFlow::make(SceneId::SeclectBear));
        step(1);
        SceneFlow::loadingDone(4);
        step(100);
        EXPECT_EQ(gametest::runningSceneName(), done ? "MainScene" : "GuideScene");
        EXPECT_TRUE(mainS);
        EXPECT_EQ(mainS && dynamic_cast<GuideScene*>(mainS.get()) != nullptr, !done);
        Director::instance().reset();
    }
}

} // namespace
