// The one rule for seconds -> frames, and the scheduler, actions and transitions all keeping it:
// a timer, an action and a transition of the same duration, started together, end in one frame.
#include "engine/EngineHarness.h"

#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/Sequence.h"
#include "base/FrameClock.h"
#include "director/TransitionScene.h"

#include <string>

using namespace engine;
using enginetest::EngineTest;

namespace {

// The loop covers 100 seconds of whole frames. Most k / 60 values have no exact float form, yet
// frames() must give exactly k, because the comparison has no tolerance. An error that rounded up
// would make a timer end one frame late.
TEST(FrameClockTest, WholeFramesGivenAsFloatSecondsAreExactlyThoseFrames) {
    for (int k = 1; k <= 6000; ++k) {
        const float seconds = float(k) / 60.0f;
        ASSERT_EQ(FrameClock::frames(seconds), double(k)) << k << " frames";
        ASSERT_EQ(FrameClock::framesToReach(seconds), k) << k << " frames";
        // These two checks pin the boundary from both sides: the duration is reached at frame k
        // and not yet at k - 1.
        ASSERT_TRUE(FrameClock::reached(FrameClock::seconds(k), seconds)) << k << " frames";
        ASSERT_FALSE(FrameClock::reached(FrameClock::seconds(k - 1), seconds)) << k << " frames";
    }
}

TEST(FrameClockTest, PartFramesRoundUpToTheFrameThatReachesThem) {
    struct Case {
        double seconds;
        int64_t frame;
    };
    // At 60 frames a second 0.04 s is 2.4 frames and rounds up to 3, 0.05 s is exactly 3, and
    // 0.051 s is 3.06 and needs a fourth. An excess of 1e-6 s is absorbed as rounding error, but
    // 1e-4 s past 6 frames counts as a real part frame and gives 7. Negative time needs no frames.
    for (Case c : {Case{0, 0}, Case{-1, 0}, Case{0.001, 1}, Case{0.04, 3}, Case{0.05, 3}, Case{0.051, 4},
                   Case{1.0 / 60 + 1e-6, 1}, Case{0.1 + 1e-4, 7}}) {
        EXPECT_EQ(FrameClock::framesToReach(c.seconds), c.frame) << c.seconds << " s";
    }
    EXPECT_DOUBLE_EQ(FrameClock::frames(0.04), 2.4);
}

// Records the frame in which its transition in finished.
struct Entered : Scene {
    uint64_t* frame = nullptr;
    static Entered* make(uint64_t* frame) {
        auto* s = new Entered();
        s->init();
        s->frame = frame;
        s->autorelease();
        return s;
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        *frame = Director::instance().getFrameCount();
    }
};

class FrameClockUsers : public EngineTest, public ::testing::WithParamInterface<float> {};

TEST_P(FrameClockUsers, TimerActionAndTransitionOfOneDurationEndInOneFrame) {
    const float seconds = GetParam();
    const int frames = int(FrameClock::framesToReach(seconds));
    Scene* scene = startScene();
    uint64_t f = frame();
    uint64_t timerFrame = 0, actionFrame = 0, transitionFrame = 0;
    scene->scheduleOnce([&](float) { timerFrame = frame(); }, seconds, "once");
    scene->runAction(Sequence::create(DelayTime::create(seconds), CallFunc::create([&] { actionFrame = frame(); })));
    // Two frames more than needed, so that a late ending is still recorded and shows up as a wrong
    // frame number.
    step(frames + 2);
    EXPECT_EQ(timerFrame, f + frames);
    EXPECT_EQ(actionFrame, f + frames);

    // The first half has already used frames + 2 frames, so the transition is measured from a new
    // base.
    f = frame();
    Director::instance().replaceScene(
        TransitionScene::create(TransitionScene::Kind::Fade, seconds, Entered::make(&transitionFrame)));
    step(frames + 2);
    EXPECT_EQ(transitionFrame, f + frames);
}

INSTANTIATE_TEST_SUITE_P(Durations, FrameClockUsers,
                         ::testing::Values(1.0f / 60.0f, 0.04f, 0.05f, 0.1f, 1.0f / 3.0f, 0.5f, 1.0f, 1.2345f, 2.0f),
                         [](const ::testing::TestParamInfo<float>& param) {
                             // The name generator may return only letters, digits and underscores,
                             // so the seconds are scaled to an integer: 0.5 becomes "5000e_4s".
                             return std::to_string(int(param.param * 10000)) + "e_4s";
                         });

} // namespace
