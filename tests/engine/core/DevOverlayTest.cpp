// The developer overlay in the director: F5 holds every frame (timers, actions, tasks and the
// frame count stay) while the frame hook still runs, F6 lets exactly one frame through per
// press, the keys reach neither listeners nor the input observer, the frame graph's samples come
// from the engine's steady clock, and the panel counts the scene's nodes and the renderer's
// draw calls and cached pictures.
#include "engine/EngineHarness.h"

#include "actions/MoveBy.h"
#include "base/GameClock.h"
#include "input/EventListenerKeyboard.h"
#include "render/Renderer.h"

#include <string>
#include <vector>

using namespace engine;
using enginetest::EngineTest;

namespace {

// Counts what it is asked to draw; reports a fixed cache.
class CountingRenderer : public Renderer {
public:
    void beginFrame(Color4B) override { calls = 0; }
    void fillRect(const Size&, const AffineTransform&, Color4B) override { ++calls; }
    void drawText(const std::string& text, float, const AffineTransform&, Color4B) override {
        ++calls;
        texts.push_back(text);
    }
    int drawCallCount() const override { return calls; }
    int cachedPictureCount() const override { return 7; }
    size_t cachedPictureBytes() const override { return 4096; }

    int calls = 0;
    std::vector<std::string> texts;
};

// A node that counts its per-frame updates and draws one rectangle.
struct Ticker : Node {
    int updates = 0;
    void update(float) override { ++updates; }
    void draw(Renderer& renderer, const RenderState& state) override { renderer.fillRect({4, 4}, state.world, {}); }
};

class DevOverlayTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene_ = startScene();
        ticker_ = new Ticker();
        scene_->addChild(ticker_);
        ticker_->release();
        ticker_->scheduleUpdate();
        ticker_->runAction(MoveBy::create(10, {600, 0}));
    }
    void TearDown() override {
        GameClock::clearFixed();
        EngineTest::TearDown();
    }
    static void press(KeyCode code) {
        Director::instance().keyPressed(code);
        Director::instance().keyReleased(code);
    }
    static DevOverlay& overlay() { return Director::instance().getDevOverlay(); }

    Scene* scene_ = nullptr;
    Ticker* ticker_ = nullptr;
};

TEST_F(DevOverlayTest, F5HoldsEveryFrameAndF6LetsExactlyOneRunPerPress) {
    step(3);
    press(KeyCode::F5);
    ASSERT_TRUE(overlay().isPaused());
    const uint64_t at = frame();
    const int updates = ticker_->updates;
    const float x = ticker_->getPositionX();
    bool taskRan = false;
    Director::instance().performInMainThread([&] { taskRan = true; });
    step(20);
    EXPECT_EQ(frame(), at);
    EXPECT_EQ(ticker_->updates, updates);
    EXPECT_EQ(ticker_->getPositionX(), x);
    EXPECT_FALSE(taskRan) << "a held frame runs no task either";

    press(KeyCode::F6);
    step(5);
    EXPECT_EQ(frame(), at + 1);
    EXPECT_EQ(ticker_->updates, updates + 1);
    EXPECT_GT(ticker_->getPositionX(), x);
    EXPECT_TRUE(taskRan);

    press(KeyCode::F6);
    press(KeyCode::F6);
    step(5);
    EXPECT_EQ(frame(), at + 3) << "two presses, two frames";

    press(KeyCode::F5);
    step(4);
    EXPECT_EQ(frame(), at + 7);
    EXPECT_EQ(ticker_->updates, updates + 7);
    // F6 while running asks for nothing: a later pause holds at once.
    press(KeyCode::F6);
    press(KeyCode::F5);
    step(2);
    EXPECT_EQ(frame(), at + 7);
}

TEST_F(DevOverlayTest, TheFrameHookRunsWhileHeldAndMayLetAFrameRun) {
    int hooked = 0;
    bool stepAsked = false;
    Director::instance().setFrameHook([&] {
        ++hooked;
        if (stepAsked) {
            overlay().step();
            stepAsked = false;
        }
    });
    press(KeyCode::F5);
    const uint64_t at = frame();
    step(3);
    EXPECT_EQ(hooked, 3);
    EXPECT_EQ(frame(), at);
    stepAsked = true;
    step(1);
    EXPECT_EQ(frame(), at + 1) << "a step asked for by the hook runs in that very frame";
    EXPECT_EQ(overlay().pendingSteps(), 0);
}

TEST_F(DevOverlayTest, TheKeysReachNeitherListenersNorTheObserver) {
    std::vector<int> heard, observed;
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyPressed = [&](KeyCode code, Event*) { heard.push_back(int(code)); };
    listener->onKeyReleased = [&](KeyCode code, Event*) { heard.push_back(int(code)); };
    Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, scene_);
    Director::instance().setInputObserver([&](Director::InputKind, Vec2, KeyCode code) { observed.push_back(int(code)); });
    for (KeyCode code : {KeyCode::F3, KeyCode::F4, KeyCode::F5, KeyCode::F6, KeyCode::F5}) press(code);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(observed.empty());
    EXPECT_TRUE(overlay().isStatsShown());
    EXPECT_TRUE(overlay().isRectsShown());
    EXPECT_FALSE(overlay().isPaused());
    press(KeyCode::Space);
    EXPECT_EQ(heard, (std::vector<int>{int(KeyCode::Space), int(KeyCode::Space)}));
    EXPECT_EQ(observed.size(), 2u);

    press(KeyCode::F5);
    Director::instance().reset();
    EXPECT_FALSE(overlay().isShown()) << "reset hides the overlay and lets the logic run";
}

TEST_F(DevOverlayTest, SamplesComeFromTheSteadyClockAndThePanelCountsTheFrame) {
    // Each read of the fixed clock moves it 250 µs: a logic step is one span, the drawing two
    // (the scene, then ending the frame; the overlay's own drawing is left out).
    GameClock::setFixedSteadyStep(250);
    CountingRenderer renderer;
    step(3);
    Director::instance().render(renderer);
    ASSERT_EQ(overlay().sampleCount(), 4) << "the scene's first frame and three more";
    EXPECT_EQ(overlay().sample(0).logicMicros, 250);
    EXPECT_EQ(overlay().sample(0).renderMicros, 500);
    EXPECT_EQ(overlay().sample(1).renderMicros, 0) << "drawn only after the newest frame";
    EXPECT_EQ(renderer.calls, 1) << "nothing of the overlay is drawn while it is hidden";

    press(KeyCode::F3);
    for (int i = 0; i < 2; ++i) ticker_->addChild(Node::create());
    step(1);
    Director::instance().render(renderer);
    const DevOverlay::Stats& stats = overlay().lastStats();
    EXPECT_EQ(stats.nodes, 4) << "the scene, the ticker and its two children";
    EXPECT_EQ(stats.drawCalls, 1) << "the scene's own draw calls, not the overlay's";
    EXPECT_EQ(stats.cachedPictures, 7);
    EXPECT_EQ(stats.cachedPictureBytes, 4096u);
    EXPECT_GT(renderer.calls, 2 * overlay().sampleCount()) << "the panel and its graph are drawn";
    bool named = false;
    for (const std::string& text : renderer.texts) named = named || text == "nodes 4   draw calls 1";
    EXPECT_TRUE(named);

    // The samples are a ring of the last kSamples frames.
    step(DevOverlay::kSamples + 5);
    EXPECT_EQ(overlay().sampleCount(), DevOverlay::kSamples);
    EXPECT_EQ(overlay().sample(DevOverlay::kSamples - 1).logicMicros, 250);
    EXPECT_EQ(overlay().sample(DevOverlay::kSamples).logicMicros, 0) << "older than the ring: nothing";
}

} // namespace
