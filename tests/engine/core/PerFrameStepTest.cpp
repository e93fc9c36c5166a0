// The short ways a frame takes for the commonest work: per-frame timers and moves. Whatever way
// a timer or an action is stepped, it fires, counts and passes time exactly as the general rules
// say, also when it changes between the kinds the short way covers and those it does not.
#include "engine/EngineHarness.h"

#include "actions/MoveBy.h"
#include "scene/Node.h"

#include <functional>
#include <vector>

using namespace engine;
using enginetest::EngineTest;

namespace {

constexpr float kOneFrame = static_cast<float>(1.0 / 60.0);

struct Firing {
    int frame;
    float dt;
};

class PerFrameTimerTest : public EngineTest {
protected:
    /// A callback that records the frame (relative to now) and the time it was passed.
    std::function<void(float)> recorder() {
        base_ = frame();
        return [this](float dt) { fired_.push_back({int(frame() - base_), dt}); };
    }
    std::vector<int> frames() const {
        std::vector<int> out;
        for (const Firing& f : fired_) out.push_back(f.frame);
        return out;
    }

    uint64_t base_ = 0;
    std::vector<Firing> fired_;
};

TEST_F(PerFrameTimerTest, RepeatCountEndsAPerFrameTimer) {
    Scene* scene = startScene();
    scene->schedule(recorder(), "t", 0, 2); // the first firing and two more
    step(6);
    EXPECT_EQ(frames(), (std::vector<int>{1, 2, 3}));
    for (const Firing& f : fired_) EXPECT_EQ(f.dt, kOneFrame);
    EXPECT_FALSE(scene->isScheduled("t"));
}

TEST_F(PerFrameTimerTest, DelayOfPartFramesHandsItsRemainderToTheFirstFrameAfterIt) {
    Scene* scene = startScene();
    // 0.04 s is 2.4 frames: on frame 3 the delay is over with 0.6 frame left, which fires at once;
    // from then on one frame each.
    scene->schedule(recorder(), "t", 0, Scheduler::kRepeatForever, 0.04f);
    step(5);
    ASSERT_EQ(frames(), (std::vector<int>{3, 3, 4, 5}));
    EXPECT_FLOAT_EQ(fired_[0].dt, 0.04f);
    EXPECT_FLOAT_EQ(fired_[1].dt, 0.01f);
    EXPECT_EQ(fired_[2].dt, kOneFrame);
    EXPECT_EQ(fired_[3].dt, kOneFrame);
}

TEST_F(PerFrameTimerTest, TimerTurnedPerFrameKeepsTheTimeItHadGathered) {
    Scene* scene = startScene();
    auto fn = recorder();
    scene->schedule(fn, "t", 0.1f);
    step(3);
    scene->schedule(fn, "t", 0); // only the interval changes: three frames are already counted
    step(3);
    ASSERT_EQ(frames(), (std::vector<int>{4, 5, 6}));
    EXPECT_FLOAT_EQ(fired_[0].dt, 4.0f / 60.0f);
    EXPECT_EQ(fired_[1].dt, kOneFrame);
    EXPECT_EQ(fired_[2].dt, kOneFrame);
}

TEST_F(PerFrameTimerTest, PerFrameTimerGivenAnIntervalInItsOwnCallbackWaitsForIt) {
    Scene* scene = startScene();
    auto record = recorder();
    std::function<void(float)> fn = [&](float dt) {
        record(dt);
        scene->schedule(fn, "t", 0.1f); // the key exists, so only its interval changes
    };
    scene->schedule(fn, "t");
    step(14);
    EXPECT_EQ(frames(), (std::vector<int>{1, 7, 13}));
    EXPECT_EQ(fired_[0].dt, kOneFrame);
    EXPECT_FLOAT_EQ(fired_[1].dt, 0.1f);
}

// A move whose progress is watched by a subclass: the override is what each step calls.
class WatchedMove : public MoveBy {
public:
    static WatchedMove* create(float duration, const Vec2& delta, std::vector<float>* seen) {
        auto* a = new WatchedMove();
        a->initWithDuration(duration);
        a->delta_ = delta;
        a->seen_ = seen;
        a->autorelease();
        return a;
    }
    void update(float t) override {
        seen_->push_back(t);
        MoveBy::update(t);
    }
    Action* clone() const override { return create(float(getDuration()), delta_, seen_); }

private:
    std::vector<float>* seen_ = nullptr;
};

TEST_F(EngineTest, MoveSubclassOverridingUpdateIsSteppedThroughItsOverride) {
    Scene* scene = startScene();
    auto* node = Node::create();
    scene->addChild(node);
    std::vector<float> seen;
    node->runAction(WatchedMove::create(4.0f / 60.0f, {8, 4}, &seen));
    step(6);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_FLOAT_EQ(seen[0], 0.25f);
    EXPECT_FLOAT_EQ(seen[1], 0.5f);
    EXPECT_FLOAT_EQ(seen[2], 0.75f);
    EXPECT_EQ(seen[3], 1.0f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 8);
    EXPECT_FLOAT_EQ(node->getPositionY(), 4);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

} // namespace
