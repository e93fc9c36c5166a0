// Transforms, bounding boxes, child order and the enter/exit lifecycle.
#include "ExpectLogProblems.h"
#include "engine/EngineHarness.h"

#include "director/TransitionScene.h"
#include "scene/Layer.h"
#include "scene/Node.h"

#include <ostream>
#include <string>
#include <vector>

using namespace engine;
using enginetest::EngineTest;

namespace {

// Rotation goes through floating-point sines and cosines, so points are compared within 1e-3 and
// not exactly.
void expectNear(Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << "x";
    EXPECT_NEAR(got.y, want.y, 1e-3) << "y";
}

TEST_F(EngineTest, NodeToParentAppliesAnchorScaleRotationThenPosition) {
    auto* node = Node::create();
    node->setContentSize({40, 20});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(100, 200);
    // The reference is used only until the next setter. After each change the transform is fetched
    // anew, which is what makes the node take the change into account.
    const AffineTransform& t = node->getNodeToParentTransform();
    expectNear(t.apply({20, 10}), {100, 200}); // the anchor sits at the position
    // The corner lies 20 left of and 10 below the anchor, which sits at (100, 200).
    expectNear(t.apply({0, 0}), {80, 190});
    node->setRotation(90); // clockwise: local +x points down
    // The point (40, 10) is 20 to the right of the anchor. A clockwise quarter turn puts it 20
    // below, at y = 200 - 20.
    expectNear(node->getNodeToParentTransform().apply({40, 10}), {100, 180});
    node->setRotation(0);
    node->setScale(2, 3);
    // The far corner is (20, 10) from the anchor. Scaled by 2 and 3 that is (40, 30), which added
    // to the position gives (140, 230).
    expectNear(node->getNodeToParentTransform().apply({40, 20}), {140, 230});
}

TEST_F(EngineTest, WorldTransformsAndSpaceConversionsRoundTrip) {
    auto* parent = Node::create();
    auto* child = Node::create();
    parent->addChild(child);
    parent->setPosition(50, 60);
    parent->setRotation(30);
    parent->setScale(2);
    child->setPosition(10, 5);
    child->setContentSize({8, 8});
    child->setAnchorPoint({0.5f, 0.5f});
    // The AR conversions measure from the anchor point, the plain ones from the content's corner.
    // A child's position is where its anchor sits in the parent's space, so both routes on the
    // next line must meet in one world point.
    Vec2 world = child->convertToWorldSpaceAR({0, 0});
    expectNear(parent->convertToWorldSpace(child->getPosition()), world);
    expectNear(child->convertToNodeSpaceAR(world), {0, 0});
    expectNear(child->convertToNodeSpace(child->convertToWorldSpace({3, 7})), {3, 7});
}

TEST_F(EngineTest, BoundingBoxIsTheContentThroughTheParentTransform) {
    auto* node = Node::create();
    node->setContentSize({40, 20});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(100, 100);
    // The anchor is the centre, so the box starts half a size before the position: 100 - 20 and
    // 100 - 10.
    EXPECT_EQ(node->getBoundingBox(), Rect(80, 90, 40, 20));
    node->setRotation(90);
    // A quarter turn about the centre swaps the sides: 20 by 40 around (100, 100) starts at (90,
    // 80).
    Rect r = node->getBoundingBox();
    EXPECT_NEAR(r.origin.x, 90, 1e-3);
    EXPECT_NEAR(r.origin.y, 80, 1e-3);
    EXPECT_NEAR(r.size.width, 20, 1e-3);
    EXPECT_NEAR(r.size.height, 40, 1e-3);
    node->setRotation(0);
    node->setScale(-1, 1); // a mirrored node keeps a positive box
    EXPECT_EQ(node->getBoundingBox(), Rect(80, 90, 40, 20));
}

TEST_F(EngineTest, LayersAndScenesIgnoreTheirAnchor) {
    auto* layer = Layer::create();
    // The layer is 480 by 800, so any anchor but zero would move its origin away from (10, 20) if
    // it counted.
    layer->setPosition(10, 20);
    expectNear(layer->getNodeToParentTransform().apply({0, 0}), {10, 20});
    EXPECT_EQ(layer->getContentSize(), Size(480, 800));
}

TEST_F(EngineTest, RectContainsAndIntersects) {
    Rect r(0, 0, 10, 10);
    EXPECT_TRUE(r.containsPoint({10, 10})); // edges count
    EXPECT_FALSE(r.containsPoint({10.01f, 5}));
    // The two rectangles share only the corner (10, 10), which is enough, as edges belong to both.
    EXPECT_TRUE(r.intersectsRect({10, 10, 5, 5}));
    EXPECT_FALSE(r.intersectsRect({11, 0, 5, 5}));
    // One rectangle lying wholly inside the other also intersects it, although no edges cross.
    EXPECT_TRUE(r.intersectsRect({2, 2, 1, 1}));
}

TEST_F(EngineTest, ChildrenAreOrderedByZThenArrival) {
    auto* parent = Node::create();
    std::vector<Node*> nodes;
    for (int z : {5, -1, 5, 0}) {
        auto* n = Node::create();
        parent->addChild(n, z);
        nodes.push_back(n);
    }
    // The z values were 5, -1, 5 and 0. Sorted they give nodes 1, 3, 0 and 2, where the two at z 5
    // keep the order in which they were added.
    std::vector<Node*> expected = {nodes[1], nodes[3], nodes[0], nodes[2]};
    EXPECT_EQ(parent->getChildren(), expected);
    parent->reorderChild(nodes[0], 5); // re-arrives behind its equals
    expected = {nodes[1], nodes[3], nodes[2], nodes[0]};
    EXPECT_EQ(parent->getChildren(), expected);
    std::vector<Node*> walked;
    parent->walkInDrawOrder([&](Node* n) { walked.push_back(n); });
    // The parent is visited between its children: those with negative z come before it, and those
    // from zero up come after.
    expected = {nodes[1], parent, nodes[3], nodes[2], nodes[0]};
    EXPECT_EQ(walked, expected);
}

TEST_F(EngineTest, LookUpByTagAndName) {
    auto* parent = Node::create();
    auto* a = Node::create();
    auto* b = Node::create();
    // The third argument is either an integer tag or a string name, and each kind has its own
    // lookup.
    parent->addChild(a, 0, 7);
    parent->addChild(b, 0, std::string("boss"));
    EXPECT_EQ(parent->getChildByTag(7), a);
    EXPECT_EQ(parent->getChildByName("boss"), b);
    EXPECT_EQ(parent->getChildByTag(8), nullptr);
    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
}

TEST_F(EngineTest, AChildWithAParentIsRefused) {
    // Declared before the calls, with a count of 1 for the single refused addChild.
    ExpectLogProblems expected(1);
    auto* p1 = Node::create();
    auto* p2 = Node::create();
    auto* c = Node::create();
    p1->addChild(c);
    p2->addChild(c);
    // A refusal changes neither side: the child is not moved and stays with its first parent.
    EXPECT_EQ(c->getParent(), p1);
    EXPECT_EQ(p2->getChildrenCount(), 0u);
}

// Records its lifecycle calls into a shared log as "<name>.<hook>".
struct Logged : Scene {
    std::vector<std::string>* log = nullptr;
    std::string name;
    // The log must be set before the director runs the scene, because every hook writes through
    // the pointer without checking it.
    static Logged* make(std::vector<std::string>* log, const std::string& name) {
        auto* s = new Logged();
        s->init();
        s->log = log;
        s->name = name;
        s->autorelease();
        return s;
    }
    // Each hook calls its base first and logs afterwards, so an entry means that the engine's own
    // part of that step is done.
    void onEnter() override { Scene::onEnter(); log->push_back(name + ".enter"); }
    void onEnterTransitionDidFinish() override { Scene::onEnterTransitionDidFinish(); log->push_back(name + ".entered"); }
    void onExitTransitionDidStart() override { Scene::onExitTransitionDidStart(); log->push_back(name + ".exitStart"); }
    void onExit() override { Scene::onExit(); log->push_back(name + ".exit"); }
    void cleanup() override { Scene::cleanup(); log->push_back(name + ".cleanup"); }
};

// The log outlives the scenes: they still write to it when the fixture resets the director.
class SceneFlowTest : public EngineTest {
protected:
    std::vector<std::string> log;
};

TEST_F(SceneFlowTest, ReplaceWithoutTransitionRunsHooksInOrderAtTheFrameBoundary) {
    Director& d = Director::instance();
    d.runWithScene(Logged::make(&log, "a"));
    step(1);
    d.replaceScene(Logged::make(&log, "b"));
    EXPECT_EQ(log.size(), 2u); // nothing happens until the next frame
    step(1);
    // Without a transition the scenes never overlap: "a" has exited and been cleaned up before "b"
    // enters.
    EXPECT_EQ(log, (std::vector<std::string>{"a.enter", "a.entered", "a.exitStart", "a.exit", "a.cleanup", "b.enter", "b.entered"}));
}

TEST_F(SceneFlowTest, PushKeepsTheCoveredSceneAndPopCleansUpTheTopOne) {
    Director& d = Director::instance();
    Logged* a = Logged::make(&log, "a");
    d.runWithScene(a);
    step(1);
    int ticks = 0;
    // The timer is set after the last step and the push takes effect at the start of the next
    // frame, so it gets no chance to fire before "a" is covered.
    a->schedule([&](float) { ++ticks; }, "t");
    d.pushScene(Logged::make(&log, "b"));
    step(3);
    EXPECT_EQ(ticks, 0); // the covered scene is not running
    EXPECT_EQ(d.getSceneCount(), 2u);
    d.popScene();
    step(2);
    EXPECT_EQ(d.getRunningScene(), a);
    EXPECT_EQ(ticks, 2); // its timers resumed
    // The covered scene exits without cleanup, which is why its timer survives to run again. The
    // popped scene does get its cleanup.
    EXPECT_EQ(log, (std::vector<std::string>{"a.enter", "a.entered", "a.exitStart", "a.exit", "b.enter", "b.entered",
                                             "b.exitStart", "b.exit", "b.cleanup", "a.enter", "a.entered"}));
}

class TransitionKinds : public SceneFlowTest, public ::testing::WithParamInterface<TransitionScene::Kind> {};

TEST_P(TransitionKinds, LastsItsDurationWithBothScenesAliveAndInputBlocked) {
    Director& d = Director::instance();
    d.runWithScene(Logged::make(&log, "a"));
    step(1);
    // Drops the enter and entered lines of "a", so the log holds only what the transition causes.
    log.clear();
    Logged* b = Logged::make(&log, "b");
    d.replaceScene(TransitionScene::create(GetParam(), 1.0f, b));
    step(1);
    // After the first frame "a" has begun to leave but has not exited, and "b" has entered but not
    // finished entering.
    EXPECT_EQ(log, (std::vector<std::string>{"a.exitStart", "b.enter"}));
    EXPECT_TRUE(d.isInTransition());
    int touches = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) { ++touches; return true; };
    // The listener sits on the incoming scene, which has already entered, so only the block on
    // input can keep touches from it.
    d.getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, b);
    d.touchBegan({10, 10});
    d.touchEnded({10, 10});
    EXPECT_EQ(touches, 0);
    step(59); // the transition's 60 frames are its first frame and these
    EXPECT_EQ(log.size(), 2u);
    step(1);
    // The outgoing scene is cleaned up last, after "b" has finished entering. In a plain replace
    // its cleanup comes before "b" even enters.
    EXPECT_EQ(log, (std::vector<std::string>{"a.exitStart", "b.enter", "a.exit", "b.entered", "a.cleanup"}));
    EXPECT_EQ(d.getRunningScene(), b);
    EXPECT_FALSE(d.isInTransition());
    // The same listener now gets a touch, which shows that the earlier zero came from the
    // transition and not from a listener that could never fire.
    d.touchBegan({10, 10});
    EXPECT_EQ(touches, 1);
}

} // namespace

// gtest finds a parameter's printer beside its type.
namespace engine {
// The suite below builds its test names from this output, so each text may hold only letters,
// digits and underscores and must differ from the others. A value outside the switch prints as
// "Kind" and its number.
void PrintTo(TransitionScene::Kind kind, std::ostream* os) {
    switch (kind) {
    case TransitionScene::Kind::None:
        *os << "None";
        return;
    case TransitionScene::Kind::Fade:
        *os << "Fade";
        return;
    case TransitionScene::Kind::FadeTilesBottomLeft:
        *os << "FadeTilesBottomLeft";
        return;
    case TransitionScene::Kind::FadeTilesTopRight:
        *os << "FadeTilesTopRight";
        return;
    case TransitionScene::Kind::ProgressOutIn:
        *os << "ProgressOutIn";
        return;
    }
    *os << "Kind" << int(kind);
}
} // namespace engine

namespace {

// None is left out, since the test expects a transition that lasts 60 frames.
INSTANTIATE_TEST_SUITE_P(All, TransitionKinds,
                         ::testing::Values(TransitionScene::Kind::Fade, TransitionScene::Kind::FadeTilesBottomLeft,
                                           TransitionScene::Kind::FadeTilesTopRight, TransitionScene::Kind::ProgressOutIn),
                         [](const auto& p) { return ::testing::PrintToString(p.param); });

TEST_F(EngineTest, ReleasePoolFreesUnownedObjectsAtTheEndOfTheFrame) {
    int destroyed = 0;
    startScene();
    // A new object starts with one reference, and autorelease leaves that one to the pool. Nothing
    // else holds the orphan, so the end of the frame destroys it.
    auto* orphan = new enginetest::CountedNode(&destroyed);
    orphan->autorelease();
    auto* kept = new enginetest::CountedNode(&destroyed);
    kept->autorelease();
    // The second reference outlasts the pool's release, leaving a count of one until the explicit
    // release below destroys the object.
    kept->retain();
    step(1);
    EXPECT_EQ(destroyed, 1);
    kept->release();
    EXPECT_EQ(destroyed, 2);
}

} // namespace
