// When actions end, how they compose, and what stops them.
#include "engine/EngineHarness.h"

#include "actions/Animate.h"
#include "actions/BezierBy.h"
#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/EaseBackInOut.h"
#include "actions/FadeIn.h"
#include "actions/FadeOut.h"
#include "actions/Hide.h"
#include "actions/JumpBy.h"
#include "actions/MoveBy.h"
#include "actions/MoveTo.h"
#include "actions/Place.h"
#include "actions/ProgressTo.h"
#include "actions/RemoveSelf.h"
#include "actions/Repeat.h"
#include "actions/RepeatForever.h"
#include "actions/RotateBy.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "actions/Spawn.h"
#include "actions/TintTo.h"
#include "cache/PlaceholderCatalog.h"
#include "cache/TextureCache.h"
#include "scene/ProgressTimer.h"
#include "scene/Sprite.h"

#include <functional>
#include <ostream>

using namespace engine;
using enginetest::EngineTest;

namespace {

// Runs `make()` on a fresh node between frames and returns the number of frames until the action
// is gone, checking the node's state reached `done` exactly then.
struct EndCase {
    const char* name;
    // A factory, not an action: the cases are built when the tests are registered, while the
    // action has to be made inside the running test, after the fixture's set-up.
    std::function<Action*()> make;
    int expectedFrames;
};

class ActionEndTest : public EngineTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ActionEndTest, EndsOnTheFrameItsDurationSays) {
    Scene* scene = startScene();
    auto* node = Node::create();
    scene->addChild(node);
    node->runAction(GetParam().make());
    int frames = 0;
    // The cap turns an action that never ends into a failed comparison at 1000 frames instead of a
    // hang.
    while (node->getNumberOfRunningActions() > 0 && frames < 1000) {
        step(1);
        ++frames;
    }
    EXPECT_EQ(frames, GetParam().expectedFrames);
}

// GoogleTest finds this by argument type and uses it to print the parameter; without it a failure
// would show the struct's raw bytes.
void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name << " (" << c.expectedFrames << " frames)";
}

// Expected frames are the total duration times 60, rounded up. 0.6857143 s is 41.14 frames, so 42;
// the nested sequences add up to 0.3485 s, 20.91 frames, so 21; fifteen blinks of 0.2 s make 180.
// Instant actions still need one frame to run in, however many are chained.
INSTANTIATE_TEST_SUITE_P(
    Durations, ActionEndTest,
    ::testing::Values(
        EndCase{"MoveOneSecond", [] { return MoveBy::create(1, {10, 0}); }, 60},
        EndCase{"InstantCall", [] { return CallFunc::create([] {}); }, 1},
        EndCase{"SequenceAddsUp", [] { return Sequence::create(MoveBy::create(0.5f, {1, 0}), DelayTime::create(0.25f), FadeOut::create(0.25f)); }, 60},
        EndCase{"SequenceOfInstantsIsOneFrame", [] { return Sequence::create(Hide::create(), Place::create({3, 3})); }, 1},
        EndCase{"SpawnTakesTheLongest", [] { return Spawn::create(MoveBy::create(1, {1, 0}), FadeOut::create(0.5f)); }, 60},
        EndCase{"BlinkFifteenTimesIsThreeSeconds", [] { return Repeat::create(Sequence::create(FadeOut::create(0.1f), FadeIn::create(0.1f)), 15); }, 180},
        EndCase{"FractionalDurationRoundsUp", [] { return MoveTo::create(0.6857143f, {240, 359}); }, 42},
        EndCase{"EasedKeepsDuration", [] { return EaseBackInOut::create(MoveTo::create(0.5f, {0, 0})); }, 30},
        EndCase{"NestedSequences", [] { return Sequence::create(Sequence::create(DelayTime::create(0.2085f), MoveBy::create(0.07f, {0, -70})), MoveBy::create(0.07f, {0, 70})); }, 21}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(EngineTest, MoveReachesItsEndExactlyOnItsLastFrame) {
    Scene* scene = startScene();
    auto* node = Node::create();
    scene->addChild(node);
    // 60 points in 60 frames is one point a frame, so x equals the number of frames run.
    node->runAction(MoveTo::create(1, {60, 0}));
    step(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 30);
    // Frame 59 must still be short of the target: together with the next step this pins the
    // arrival to frame 60, neither early nor late.
    step(29);
    EXPECT_LT(node->getPositionX(), 60);
    step(1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 60);
}

TEST_F(EngineTest, ActionStartedFromATimerEndsSixtyFramesPerSecondLater) {
    Scene* scene = startScene();
    auto* node = Node::create();
    scene->addChild(node);
    uint64_t started = 0, ended = 0;
    // The action starts in the middle of a frame, from a timer callback. That frame must not count
    // towards the delay, or the difference below would be 59.
    scene->scheduleOnce([&](float) {
        started = frame();
        node->runAction(Sequence::create(DelayTime::create(1), CallFunc::create([&] { ended = frame(); })));
    }, 0.1f, "start");
    step(100);
    EXPECT_EQ(ended - started, 60u);
}

TEST_F(EngineTest, CallAtTheEndOfASequenceRunsInTheFrameTheTimeRunsOut) {
    Scene* scene = startScene();
    auto* node = Node::create();
    scene->addChild(node);
    // Read between frames, so the first step is base + 1 and half a second ends in base + 30. A
    // sequence that moved on to its next action only in the following frame would give 31.
    uint64_t base = frame(), called = 0;
    node->runAction(Sequence::create(MoveBy::create(0.5f, {0, 5}), CallFunc::create([&] { called = frame(); })));
    step(40);
    EXPECT_EQ(called - base, 30u);
}

TEST_F(EngineTest, RepeatForeverKeepsAnExactPeriod) {
    Scene* scene = startScene();
    auto* node = Node::create();
    scene->addChild(node);
    uint64_t base = frame();
    std::vector<int> calls;
    node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.3f), CallFunc::create([&] { calls.push_back(int(frame() - base)); }))));
    step(90);
    // 0.3 s is 18 frames, so 90 frames hold five rounds. A round that lost even one frame when
    // restarting would shift every later entry, to 37, 56 and so on.
    EXPECT_EQ(calls, (std::vector<int>{18, 36, 54, 72, 90}));
}

TEST_F(EngineTest, MovesStackWithOtherMotion) {
    Scene* scene = startScene();
    auto* node = Node::create();
    scene->addChild(node);
    node->setPosition(100, 100);
    // A wobble jump of height 5 while the node's own update moves it down 2 points a frame.
    node->runAction(JumpBy::create(0.2f, {0, 0}, 5, 1));
    // The timer reads and rewrites y while the jump is running. The jump therefore has to add its
    // change to the current position: 12 frames take 24 points off, leaving 76. Were it to write
    // positions worked out from its start, the fall would be lost and y would end at 100.
    node->schedule([node](float) { node->setPositionY(node->getPositionY() - 2); }, "fall");
    step(12);
    EXPECT_NEAR(node->getPositionY(), 100 - 24, 1e-3);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
}

TEST_F(EngineTest, JumpAndBezierPassThroughTheirShape) {
    Scene* scene = startScene();
    auto* jumper = Node::create();
    auto* curve = Node::create();
    scene->addChild(jumper);
    scene->addChild(curve);
    jumper->runAction(JumpBy::create(1, {100, 0}, 40, 2));
    // The points are offsets from the start: two control points, then the end. Halfway their
    // weights are 3/8, 3/8 and 1/8, so x = 37.5 + 12.5 = 50 and y = 37.5 + 37.5 = 75.
    curve->runAction(BezierBy::create(1, {{0, 100}, {100, 100}, {100, 0}}));
    step(15); // a quarter: the top of the first hop
    EXPECT_NEAR(jumper->getPositionY(), 40, 1e-3);
    EXPECT_NEAR(jumper->getPositionX(), 25, 1e-3);
    step(15); // halfway: on the ground between hops; the curve at its apex (50, 75)
    EXPECT_NEAR(jumper->getPositionY(), 0, 1e-3);
    EXPECT_NEAR(curve->getPositionX(), 50, 1e-3);
    EXPECT_NEAR(curve->getPositionY(), 75, 1e-3);
}

TEST_F(EngineTest, LookActionsReachTheirValues) {
    Scene* scene = startScene();
    auto* node = Node::create();
    scene->addChild(node);
    // Four actions change different properties of one node at once. Halfway, x scale has gone from
    // 1 to 1.5 on its way to 2, and rotation is 45 of 90 degrees.
    node->runAction(Spawn::create(TintTo::create(0.5f, 255, 0, 0), ScaleTo::create(0.5f, 2, 3), RotateBy::create(0.5f, 90), FadeOut::create(0.5f)));
    step(15);
    EXPECT_NEAR(node->getScaleX(), 1.5f, 1e-4);
    EXPECT_NEAR(node->getRotation(), 45, 1e-3);
    step(15);
    EXPECT_EQ(node->getColor(), Color3B::red());
    EXPECT_FLOAT_EQ(node->getScaleY(), 3);
    EXPECT_FLOAT_EQ(node->getRotation(), 90);
    EXPECT_EQ(node->getOpacity(), 0);
}

TEST_F(EngineTest, EaseBackInOutOvershootsAndLands) {
    // The ends must map to themselves, or an eased move would start with a jump or miss its
    // target; at 0.5 the two halves of the curve have to meet.
    EXPECT_FLOAT_EQ(EaseBackInOut::ease(0), 0);
    EXPECT_FLOAT_EQ(EaseBackInOut::ease(1), 1);
    EXPECT_FLOAT_EQ(EaseBackInOut::ease(0.5f), 0.5f);
    EXPECT_LT(EaseBackInOut::ease(0.1f), 0); // pulls back first
    EXPECT_GT(EaseBackInOut::ease(0.9f), 1); // overshoots before landing
}

TEST_F(EngineTest, StoppingAndRemovingStopsActions) {
    Scene* scene = startScene();
    auto* a = Node::create();
    auto* b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    Action* move = MoveBy::create(1, {60, 0});
    // Only the move carries the tag, so stopping by tag has to leave the untagged rotation on the
    // same node running.
    move->setTag(7);
    a->runAction(move);
    a->runAction(RotateBy::create(1, 60));
    b->runAction(MoveBy::create(1, {60, 0}));
    step(10);
    a->stopActionByTag(7);
    // Holds the node through its removal, since the checks below still read it; the release at the
    // end gives this reference back.
    b->retain();
    b->removeFromParentAndCleanup(true);
    step(10);
    // The move stopped after 10 frames at one point each, while the rotation went on for all 20 at
    // one degree each.
    EXPECT_FLOAT_EQ(a->getPositionX(), 10);
    EXPECT_FLOAT_EQ(a->getRotation(), 20);
    EXPECT_FLOAT_EQ(b->getPositionX(), 10);
    EXPECT_EQ(b->getNumberOfRunningActions(), 0u);
    b->release();
}

TEST_F(EngineTest, RemoveSelfInASequenceEndsTheNodeSafely) {
    Scene* scene = startScene();
    int destroyed = 0;
    auto* actor = enginetest::CountedNode::addTo(scene, &destroyed);
    bool after = false;
    // The node is removed by an action of its own sequence, so the sequence is still being stepped
    // when its target goes away. The delay ends in frame 6, well inside the ten steps.
    actor->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(), CallFunc::create([&] { after = true; })));
    step(10);
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(after); // removal stopped the rest of the sequence
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(EngineTest, PausedNodeActionsResumeWhereTheyStopped) {
    Scene* scene = startScene();
    auto* node = Node::create();
    scene->addChild(node);
    node->runAction(MoveBy::create(1, {60, 0}));
    step(10);
    node->pause();
    step(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10);
    node->resume();
    // 10 frames before the pause and 50 after make the full 60; had the 30 paused frames counted,
    // the node would have jumped ahead on resuming.
    step(50);
    EXPECT_FLOAT_EQ(node->getPositionX(), 60);
}

TEST_F(EngineTest, FrameAnimationShowsFramesInTurnAndRestoresTheOriginal) {
    Scene* scene = startScene();
    PlaceholderLook look;
    look.width = look.height = 8;
    std::vector<SpriteFrame*> frames;
    for (const char* name : {"anim_a.png", "anim_b.png", "anim_c.png", "anim_base.png"}) {
        PlaceholderCatalog::shared().add(name, look);
    }
    for (const char* name : {"anim_a.png", "anim_b.png", "anim_c.png"}) {
        Texture* t = TextureCache::shared().addImage(name);
        frames.push_back(SpriteFrame::create(t, Rect(0, 0, 8, 8)));
    }
    // Three frames of 0.1 s, played twice, make 0.6 s: 36 engine frames, with a new picture every
    // 6.
    Animation* animation = Animation::create(frames, 0.1f, 2);
    animation->setRestoreOriginalFrame(true);
    // The starting picture is not one of the animation's frames, so seeing it again at the end
    // proves it was restored.
    Sprite* sprite = Sprite::create("anim_base.png");
    scene->addChild(sprite);
    sprite->runAction(Animate::create(animation));
    std::vector<std::string> shown;
    // Entry i is what shows after engine frame i + 1, so a change due at 0.1 s, in frame 6,
    // appears at index 5.
    for (int i = 0; i < 36; ++i) {
        step(1);
        shown.push_back(sprite->getTexture()->getName());
    }
    EXPECT_EQ(shown[0], "anim_a.png");   // frame 1
    EXPECT_EQ(shown[5], "anim_b.png");   // frame 6 (0.1 s in)
    EXPECT_EQ(shown[11], "anim_c.png");  // frame 12
    EXPECT_EQ(shown[17], "anim_a.png");  // second loop
    EXPECT_EQ(shown[35], "anim_base.png"); // after 0.6 s the original frame is back
}

TEST_F(EngineTest, ProgressToDrivesAProgressTimer) {
    Scene* scene = startScene();
    PlaceholderLook look;
    look.width = look.height = 40;
    PlaceholderCatalog::shared().add("ring.png", look);
    auto* ring = ProgressTimer::create(Sprite::create("ring.png"));
    scene->addChild(ring);
    // The action is given only its target, so the start is the timer's own percentage and has to
    // be set first. From 100 to 0 in 60 frames, 15 frames take off 25.
    ring->setPercentage(100);
    ring->runAction(ProgressTo::create(1, 0));
    step(15);
    EXPECT_NEAR(ring->getPercentage(), 75, 1e-3);
    step(45);
    EXPECT_FLOAT_EQ(ring->getPercentage(), 0);
}

} // namespace
