// Recording sessions: input on the boundary where it reached the game, waits between, keys
// joined into `key`, background and foreground, the settings and date at the start, seeds
// before the frame (or the input) that used them; and a replay of the recording delivers the
// same input on the same frames and forces the same seeds.
#include "game/GameHarness.h"

#include "automation/AutomationSession.h"
#include "automation/ObservedApplication.h"
#include "base/GameClock.h"
#include "input/EventListenerKeyboard.h"
#include "platform/RunOptions.h"

#include <fstream>
#include <sstream>

using namespace engine;
using gametest::GameTest;

namespace {

// Equality covers both members, so comparing two vectors of these checks order, text and frame of
// arrival in one go.
struct Seen {
    uint64_t frame;
    std::string what;
    bool operator==(const Seen&) const = default;
};

class SessionRecorderTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        path_ = dataDir_ + "/session.zqs";
        // The date is shared by the whole process and StartsWithTheDateAndEverySetting expects
        // exactly this one, so it is fixed before each test and released in TearDown.
        GameClock::setFixedDate(2025, 6, 1);
    }
    void TearDown() override {
        GameClock::clearFixed();
        GameTest::TearDown();
    }

    // A scene that notes every touch and key it gets, with the frame.
    Scene* listeningScene() {
        Scene* scene = Scene::create();
        auto* touch = EventListenerTouchOneByOne::create();
        // Makes the handler for one kind of touch event. It keeps the bare pointer, so pass a
        // string literal and not a temporary. The text for 10,20 is "began 10.000000,20.000000";
        // it only has to match between two runs.
        auto note = [this](const char* kind) {
            return [this, kind](Touch* t, Event*) {
                seen_.push_back(
                    {Director::instance().getFrameCount(),
                     std::string(kind) + " " + std::to_string(t->getLocation().x) + "," + std::to_string(t->getLocation().y)});
            };
        };
        auto began = note("began");
        // Notes the touch before running the test's hook, and returns true to claim the touch, so
        // that its moved and ended events follow to this listener.
        touch->onTouchBegan = [this, began](Touch* t, Event* e) {
            began(t, e);
            if (onBegan_) onBegan_();
            return true;
        };
        touch->onTouchMoved = note("moved");
        touch->onTouchEnded = note("ended");
        Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(touch, scene);
        auto* keys = EventListenerKeyboard::create();
        keys->onKeyPressed = [this](KeyCode code, Event*) {
            seen_.push_back({Director::instance().getFrameCount(), "press " + std::to_string(int(code))});
        };
        keys->onKeyReleased = [this](KeyCode code, Event*) {
            seen_.push_back({Director::instance().getFrameCount(), "release " + std::to_string(int(code))});
        };
        Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, scene);
        return scene;
    }

    // EXPECT_TRUE reports a failed create but does not stop the test, so null can come back;
    // callers check the result with ASSERT_TRUE before using it.
    std::unique_ptr<AutomationSession> session(const std::string& record, const std::string& replay = "") {
        RunOptions options;
        options.record = record;
        options.replay = replay;
        std::string error;
        auto out = AutomationSession::create(options, error);
        EXPECT_TRUE(out) << error;
        return out;
    }

    // The recording's lines after its header and start-up settings.
    std::string recordedBody() const {
        std::ifstream in(path_);
        std::stringstream text;
        text << in.rdbuf();
        std::string all = text.str();
        // The year setting marks the end of the start-up part, so it has to be the last setting
        // written and be 0. The text with its newline is 15 characters long, hence the offset.
        // Without the mark the whole file is returned and shows up in the failed comparison.
        size_t at = all.find("set year int 0\n");
        return at == std::string::npos ? all : all.substr(at + 15);
    }

    static void loop(int frames) {
        for (int i = 0; i < frames; ++i) Director::instance().mainLoop();
    }

    std::string path_;
    std::vector<Seen> seen_;
    std::function<void()> onBegan_;
};

TEST_F(SessionRecorderTest, WritesInputOnItsBoundaryAndAReplayDeliversItOnTheSameFrames) {
    Director& director = Director::instance();
    std::vector<Seen> recorded;
    {
        // The inner block destroys the session and its application before the replay is created.
        // The application is declared second and so goes first, while the session that made it
        // still exists.
        auto recording = session(path_);
        ASSERT_TRUE(recording);
        std::unique_ptr<GameApplication> app(recording->makeApplication([] { return nullptr; }));
        director.runWithScene(listeningScene());
        loop(3);
        director.touchBegan({10, 20});
        loop(1);
        // Both coordinates are exact in binary, so the text file brings them back unchanged. Move
        // and end share one boundary, so no wait comes between them.
        director.touchMoved({11.25f, 20.5f});
        director.touchEnded({11.25f, 20.5f});
        loop(1);
        // Press and release on the same boundary are joined into one "key back". The Menu key
        // below is held across a frame and stays split into key-down and key-up.
        director.keyPressed(KeyCode::Back);
        director.keyReleased(KeyCode::Back);
        loop(1);
        director.keyPressed(KeyCode::Menu);
        loop(1);
        director.keyReleased(KeyCode::Menu);
        app->applicationDidEnterBackground();
        loop(2);
        EXPECT_EQ(recording->finish(0), 0);
        recorded = seen_;
    }
    EXPECT_EQ(recordedBody(), "wait 3\n"
                              "touch-down 10 20\n"
                              "wait 1\n"
                              "touch-move 11.25 20.5\n"
                              "touch-up 11.25 20.5\n"
                              "wait 1\n"
                              "key back\n"
                              "wait 1\n"
                              "key-down menu\n"
                              "wait 1\n"
                              "key-up menu\n"
                              "background\n"
                              "wait 2\n");

    // Starts the frame count over, without which the replayed frames could not equal the recorded
    // ones. The first run's input is already copied to `recorded`.
    director.reset();
    seen_.clear();
    RunOptions options;
    options.replay = path_;
    std::string error;
    auto replay = AutomationSession::create(options, error);
    ASSERT_TRUE(replay) << error;
    std::unique_ptr<GameApplication> app(replay->makeApplication([] { return nullptr; }));
    director.runWithScene(listeningScene());
    // The replay ends the director by itself after its last wait; the limit of 50 only keeps one
    // that fails to end from hanging the test.
    for (int i = 0; i < 50 && !director.hasEnded(); ++i) director.mainLoop();
    EXPECT_EQ(replay->finish(0), 0);
    EXPECT_EQ(seen_, recorded);
    // The recorded waits add up to 3+1+1+1+1+2 = 9 frames.
    EXPECT_EQ(director.getFrameCount(), 9u);
}

TEST_F(SessionRecorderTest, StartsWithTheDateAndEverySetting) {
    settings().setInt("money", 50);
    settings().setBool("sound", true);
    settings().setInt("extraKey", -3);
    auto recording = session(path_);
    ASSERT_TRUE(recording);
    std::unique_ptr<GameApplication> app(recording->makeApplication([] { return nullptr; }));
    Director::instance().runWithScene(Scene::create());
    loop(1);
    // The file is read below while the session is still alive, so finish must have written
    // everything out when it returns.
    EXPECT_EQ(recording->finish(0), 0);
    std::ifstream in(path_);
    std::stringstream text;
    text << in.rdbuf();
    std::string all = text.str();
    EXPECT_EQ(all.rfind("# ", 0), 0u);
    EXPECT_NE(all.find("\ndate 2025 6 1\n"), std::string::npos) << all;
    EXPECT_NE(all.find("\nset money int 50\n"), std::string::npos);
    EXPECT_NE(all.find("\nset sound bool true\n"), std::string::npos);
    // This test does not set isGuide, yet it is written with its default, so a replay does not
    // depend on what is stored where it runs.
    EXPECT_NE(all.find("\nset isGuide bool false\n"), std::string::npos);
    EXPECT_NE(all.find("\nset-unchecked extraKey int -3\n"), std::string::npos);
    EXPECT_LT(all.find("date 2025"), all.find("set money"));
}

// The battle seeds inside a frame (from a timer); an input handler may seed between frames.
TEST_F(SessionRecorderTest, SeedsGoBeforeTheFrameOrTheInputThatUsedThem) {
    Director& director = Director::instance();
    // Live, the touches come from here; played back, from the replay.
    auto play = [&](long frameSeed, long inputSeed, std::vector<long>& used, bool live) {
        Scene* scene = listeningScene();
        scene->schedule(
            [&used, frameSeed](float) {
                // seedRandom returns the seed that took effect, which in a replay is the recorded
                // one and not the argument, so the result is stored and not frameSeed.
                if (Director::instance().getFrameCount() == 4) used.push_back(Random::seedRandom(frameSeed));
            },
            "battle");
        // The count starts over with each call of play, so the second touch of either run seeds.
        // It is shared because onBegan_ stays set after play returns.
        auto begans = std::make_shared<int>(0);
        onBegan_ = [&used, inputSeed, begans] {
            if (++*begans == 2) used.push_back(Random::seedRandom(inputSeed));
        };
        director.runWithScene(scene);
        if (!live) {
            for (int i = 0; i < 20 && !director.hasEnded(); ++i) director.mainLoop();
            return;
        }
        loop(3);
        director.touchBegan({1, 1}); // boundary 3, before frame 4 in which the timer seeds
        director.touchEnded({1, 1});
        loop(2);
        director.touchBegan({2, 2}); // boundary 5: seeds in its handler
        director.touchEnded({2, 2});
        loop(1);
    };
    std::vector<long> recordedSeeds;
    {
        auto recording = session(path_);
        ASSERT_TRUE(recording);
        std::unique_ptr<GameApplication> app(recording->makeApplication([] { return nullptr; }));
        play(1234, 99, recordedSeeds, true);
        EXPECT_EQ(recording->finish(0), 0);
    }
    EXPECT_EQ(recordedSeeds, (std::vector<long>{1234, 99}));
    // The timer's seed stands before the whole two-frame wait in which it was used and does not
    // split it. The handler's seed stands before the touch that triggered it, so that it is
    // already in place when the replayed handler asks for one.
    EXPECT_EQ(recordedBody(), "wait 3\n"
                              "touch-down 1 1\n"
                              "touch-up 1 1\n"
                              "seed 1234\n"
                              "wait 2\n"
                              "seed 99\n"
                              "touch-down 2 2\n"
                              "touch-up 2 2\n"
                              "wait 1\n");

    // Played back, the clock-made seeds of the new run are replaced by the recorded ones.
    director.reset();
    seen_.clear();
    std::string error;
    RunOptions options;
    options.replay = path_;
    auto replay = AutomationSession::create(options, error);
    ASSERT_TRUE(replay) << error;
    std::unique_ptr<GameApplication> app(replay->makeApplication([] { return nullptr; }));
    std::vector<long> replayedSeeds;
    // These seeds differ from those of the first run, so equal results can only come from the
    // replay.
    play(5555, 6666, replayedSeeds, false);
    EXPECT_EQ(replay->finish(0), 0);
    EXPECT_EQ(replayedSeeds, recordedSeeds);
}

TEST_F(SessionRecorderTest, AFileThatCannotBeWrittenIsRefusedUpFront) {
    RunOptions options;
    options.record = "/nonexistent/dir/session.zqs";
    std::string error;
    EXPECT_FALSE(AutomationSession::create(options, error));
    EXPECT_EQ(error, "--record /nonexistent/dir/session.zqs: cannot write (No such file or directory)");
}

TEST_F(SessionRecorderTest, ABadReplayIsRefusedUpFront) {
    {
        // The inner block closes the stream, which flushes the text before create reads it. The
        // first line is valid, so the ":2:" expected below shows that lines are counted from 1.
        std::ofstream out(path_);
        out << "wait 1\ntouch-down 1\n";
    }
    RunOptions options;
    options.replay = path_;
    std::string error;
    EXPECT_FALSE(AutomationSession::create(options, error));
    EXPECT_EQ(error, path_ + ":2: touch-down takes 2 arguments, not 1 (touch-down X Y)");
}

} // namespace
