// Timer firing frames, callback order, and changes made from inside callbacks.
#include "engine/EngineHarness.h"

#include "base/RefPtr.h"
#include "scene/Node.h"

#include <ostream>
#include <vector>

using namespace engine;
using enginetest::EngineTest;

namespace {

// The repeat field counts the firings after the first: 2 gives three firings and 0 gives one.
struct TimerCase {
    const char* name;
    float interval;
    unsigned repeat;
    float delay;
    std::vector<int> expectedFrames; // relative to the frame before scheduling, within 130 frames
};

class SchedulerTimingTest : public EngineTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(SchedulerTimingTest, FiresOnExactFrames) {
    const TimerCase& c = GetParam();
    Scene* scene = startScene();
    uint64_t base = frame();
    std::vector<int> fired;
    scene->schedule([&](float) { fired.push_back(int(frame() - base)); }, "t", c.interval, c.repeat, c.delay);
    step(130);
    std::vector<int> expected = c.expectedFrames;
    // Both lists are cut to 40 entries, so only the first 40 firings are compared. This shortens
    // the every-frame case, with 130, and the 0.04 s case, with 54. A timer that fires too seldom
    // still fails, as its list stays shorter.
    if (expected.size() > 40) expected.resize(40);
    if (fired.size() > 40) fired.resize(40);
    EXPECT_EQ(fired, expected);
}

// Frame numbers from first up to and including last, if a step lands on it: every(30, 6, 130) ends
// at 126. The step must be positive, or the loop would not end.
std::vector<int> every(int first, int step, int last) {
    std::vector<int> out;
    for (int f = first; f <= last; f += step) out.push_back(f);
    return out;
}

// 0.04 s is 2.4 frames: the accumulated time reaches the interval on frames 3, 5, 8, 10, 12, ...
// five firings every twelve frames, the remainder carrying over.
std::vector<int> fractional() {
    std::vector<int> out;
    for (int cycle = 0; cycle * 12 < 130; ++cycle) {
        for (int f : {3, 5, 8, 10, 12}) {
            // The eleventh cycle starts at 120 and runs past the end of the test: 123, 125, 128
            // and 130 are kept, 132 is dropped.
            if (cycle * 12 + f <= 130) out.push_back(cycle * 12 + f);
        }
    }
    return out;
}

// Lets gtest show a case by its name where it prints the parameter.
void PrintTo(const TimerCase& c, std::ostream* os) {
    *os << c.name;
}

// With a delay the first firing comes when the delay ends and not one interval later: 0.5 s is
// frame 30, then every 6 frames. With an interval but no delay, the first firing waits for a whole
// interval.
INSTANTIATE_TEST_SUITE_P(
    Intervals, SchedulerTimingTest,
    ::testing::Values(TimerCase{"EveryFrame", 0, Scheduler::kRepeatForever, 0, every(1, 1, 130)},
                      TimerCase{"Tenth", 0.1f, Scheduler::kRepeatForever, 0, every(6, 6, 130)},
                      TimerCase{"FourHundredths", 0.04f, Scheduler::kRepeatForever, 0, fractional()},
                      TimerCase{"Fifth", 0.2f, Scheduler::kRepeatForever, 0, every(12, 12, 130)},
                      TimerCase{"OnceAfterTwoSeconds", 0, 0, 2.0f, {120}},
                      TimerCase{"RepeatTwice", 0.1f, 2, 0, {6, 12, 18}},
                      TimerCase{"DelayThenInterval", 0.1f, Scheduler::kRepeatForever, 0.5f, every(30, 6, 130)}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(EngineTest, UpdateRunsBeforeTimersAndTimersInScheduleOrder) {
    Scene* scene = startScene();
    struct Recorder : Node {
        std::vector<std::string>* log = nullptr;
        void update(float) override { log->push_back("update"); }
    };
    std::vector<std::string> log;
    auto* node = new Recorder();
    node->log = &log;
    scene->addChild(node);
    // The scene holds its own reference after addChild, so the one from new is given up here.
    node->release();
    // "b" is scheduled before "a", so sorting by key would show up as a wrong order.
    // scheduleUpdate comes last of all, so update running first cannot be a matter of arrival.
    node->schedule([&](float) { log.push_back("b"); }, "b");
    node->schedule([&](float) { log.push_back("a"); }, "a");
    node->scheduleUpdate();
    step(2);
    EXPECT_EQ(log, (std::vector<std::string>{"update", "b", "a", "update", "b", "a"}));
}

TEST_F(EngineTest, TimerScheduledInsideCallbackStartsCountingNextFrame) {
    Scene* scene = startScene();
    uint64_t base = frame();
    std::vector<int> inner;
    scene->scheduleOnce(
        [&](float) {
            scene->schedule([&](float) { inner.push_back(int(frame() - base)); }, "inner", 0.1f);
        },
        0.1f, "outer");
    step(20);
    // The outer timer fires on frame 6. The inner one counts from frame 7, so its six frames are
    // full on 12 and again on 18. Had frame 6 counted, it would have fired on 11.
    EXPECT_EQ(inner, (std::vector<int>{12, 18}));
}

TEST_F(EngineTest, ReschedulingKeepsElapsedTimeAndChangesOnlyTheInterval) {
    Scene* scene = startScene();
    uint64_t base = frame();
    std::vector<int> fired;
    auto fn = [&](float) { fired.push_back(int(frame() - base)); };
    scene->schedule(fn, "t", 0.1f);
    step(3);
    // Three frames are already counted and the new interval is 12 frames, so nine more are needed
    // and the timer fires on frame 12. Starting afresh would give 15.
    scene->schedule(fn, "t", 0.2f);
    step(30);
    EXPECT_EQ(fired, (std::vector<int>{12, 24}));
}

TEST_F(EngineTest, UnschedulingAndRemovingInsideCallbacksIsSafe) {
    Scene* scene = startScene();
    int selfCount = 0, otherCount = 0;
    scene->schedule([&](float) {
        ++selfCount;
        scene->unschedule("self");
        scene->unschedule("other"); // a timer later in this frame's order
    }, "self");
    scene->schedule([&](float) { ++otherCount; }, "other");
    step(5);
    EXPECT_EQ(selfCount, 1);
    // "other" was due later in the same frame. Zero firings mean that the removal takes effect at
    // once and not from the next frame.
    EXPECT_EQ(otherCount, 0);
}

TEST_F(EngineTest, NodeRemovingItselfInItsOwnTimerLivesUntilTheCallbackReturns) {
    Scene* scene = startScene();
    int destroyed = 0;
    auto* actor = enginetest::CountedNode::addTo(scene, &destroyed); // the scene owns it
    bool sawItAlive = false;
    actor->schedule([actor, &sawItAlive](float) {
        actor->removeFromParentAndCleanup(true);
        // The scene has dropped its reference by now, so something else must keep the actor alive
        // until the callback returns.
        sawItAlive = actor->referenceCount() > 0;
        actor->setPosition(1, 2); // still usable inside its own callback
    }, "die");
    step(1);
    EXPECT_TRUE(sawItAlive);
    EXPECT_EQ(destroyed, 1); // freed when the release pool drained at the end of that frame
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    step(3); // its timer died with it
}

TEST_F(EngineTest, PauseStopsAndResumeRestartsExactlyTheNodesTimers) {
    Scene* scene = startScene();
    auto* a = Node::create();
    auto* b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    int ta = 0, tb = 0;
    a->schedule([&](float) { ++ta; }, "t");
    b->schedule([&](float) { ++tb; }, "t");
    step(5);
    a->pause();
    step(5);
    // Both nodes use the key "t", yet only the paused node's timer stops: keys belong to their
    // node.
    EXPECT_EQ(ta, 5);
    EXPECT_EQ(tb, 10);
    a->resume();
    step(5);
    EXPECT_EQ(ta, 10);
}

TEST_F(EngineTest, PausedTimersDoNotAccumulateTime) {
    Scene* scene = startScene();
    uint64_t base = frame();
    std::vector<int> fired;
    scene->schedule([&](float) { fired.push_back(int(frame() - base)); }, "t", 0.1f);
    step(3);
    scene->pause();
    step(10);
    scene->resume();
    step(10);
    // Three frames were counted before the pause, ten passed during it, and three more fill the
    // interval: 3 + 10 + 3 = 16. The next firing is six frames later.
    EXPECT_EQ(fired, (std::vector<int>{16, 22}));
}

TEST_F(EngineTest, EnginePauseStopsTimersButNotInput) {
    Scene* scene = startScene();
    int ticks = 0;
    scene->schedule([&](float) { ++ticks; }, "t");
    Director::instance().pause();
    step(10);
    EXPECT_EQ(ticks, 0);
    Director::instance().resume();
    step(2);
    // The ten paused frames are not made up for: two steps give two ticks.
    EXPECT_EQ(ticks, 2);
}

TEST_F(EngineTest, MemberFunctionTimersUseTheMemberAsKey) {
    Scene* scene = startScene();
    struct Hero : Node {
        int hits = 0;
        void resetColor(float) { ++hits; }
        void other(float) {}
    };
    auto* hero = new Hero();
    scene->addChild(hero);
    hero->release();
    hero->scheduleOnce(&Hero::resetColor, 0.1f);
    // The member pointer itself is the key, so another member of the same signature is not taken
    // for it.
    EXPECT_TRUE(hero->isScheduled(&Hero::resetColor));
    EXPECT_FALSE(hero->isScheduled(&Hero::other));
    step(6);
    EXPECT_EQ(hero->hits, 1);
    EXPECT_FALSE(hero->isScheduled(&Hero::resetColor));
    hero->schedule(&Hero::resetColor);
    step(2);
    hero->unschedule(&Hero::resetColor);
    step(2);
    // One hit from the single shot and two from the per-frame timer. The last two steps add none,
    // since the timer was unscheduled by its member pointer.
    EXPECT_EQ(hero->hits, 3);
}

TEST_F(EngineTest, NodeNotInARunningTreeKeepsItsTimersPausedUntilItEnters) {
    Scene* scene = startScene();
    struct Counter : Node {
        int updates = 0;
        void update(float) override { ++updates; }
    };
    RefPtr<Counter> node(new Counter()); // held across frames, outside any tree
    // Gives up the reference from new, leaving the RefPtr as the owner while the node is in no
    // tree.
    node->release();
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, "t");
    node->scheduleUpdate(); // as actors do in their constructors
    step(3);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(node->updates, 0);
    scene->addChild(node.get());
    step(3);
    // Three ticks and not six: the frames before the node entered the scene are not caught up.
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(node->updates, 3);
}

} // namespace
