// Touch claim, swallow and order; key delivery.
#include "engine/EngineHarness.h"

#include "input/EventDispatcher.h"
#include "scene/Node.h"

#include <string>
#include <vector>

using namespace engine;
using enginetest::EngineTest;

namespace {

// What one listener writes and how it answers a touch. The log is a plain pointer to the test's
// vector, which must outlive any call to the listener.
struct Probe {
    std::vector<std::string>* log;
    std::string name;
    bool claim;
    bool swallow;
};

Node* withListener(Node* parent, int z, Probe p) {
    auto* node = Node::create();
    parent->addChild(node, z);
    auto* l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(p.swallow);
    // The callbacks capture p by value because the parameter is gone once withListener returns,
    // while they run later.
    l->onTouchBegan = [p](Touch*, Event*) {
        p.log->push_back(p.name + ".began");
        // The return value is the claim. A listener that returns false here gets no moved, ended
        // or cancelled call for this touch.
        return p.claim;
    };
    l->onTouchMoved = [p](Touch*, Event*) { p.log->push_back(p.name + ".moved"); };
    l->onTouchEnded = [p](Touch*, Event*) { p.log->push_back(p.name + ".ended"); };
    l->onTouchCancelled = [p](Touch*, Event*) { p.log->push_back(p.name + ".cancelled"); };
    // Binding the listener to the node makes the node's place in the scene decide its turn, so z
    // sets the order of the offers.
    Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(l, node);
    return node;
}

TEST_F(EngineTest, TouchesAreOfferedTopMostFirstAndASwallowingClaimStopsThem) {
    Scene* scene = startScene();
    std::vector<std::string> log;
    // The nodes are added bottom first, against the order of the offers. "top" at z 10 is asked
    // first and declines, then "hud" at z 5 claims and swallows, so "bottom" never hears of the
    // touch although it would have claimed it.
    withListener(scene, 0, {&log, "bottom", true, false});
    withListener(scene, 5, {&log, "hud", true, true});
    withListener(scene, 10, {&log, "top", false, false});
    Director& d = Director::instance();
    d.touchBegan({1, 1});
    d.touchMoved({2, 2});
    d.touchEnded({2, 2});
    EXPECT_EQ(log, (std::vector<std::string>{"top.began", "hud.began", "hud.moved", "hud.ended"}));
}

TEST_F(EngineTest, NonSwallowingClaimsShareTheTouch) {
    Scene* scene = startScene();
    std::vector<std::string> log;
    withListener(scene, 0, {&log, "a", true, false});
    withListener(scene, 1, {&log, "b", true, false});
    Director::instance().touchBegan({1, 1});
    Director::instance().touchEnded({1, 1});
    // Without swallowing, the offer goes on after a claim. Both listeners then get the ending too,
    // again in top-most-first order.
    EXPECT_EQ(log, (std::vector<std::string>{"b.began", "a.began", "b.ended", "a.ended"}));
}

TEST_F(EngineTest, HiddenPausedAndDetachedNodesGetNoTouches) {
    Scene* scene = startScene();
    std::vector<std::string> log;
    Node* hiddenParent = Node::create();
    scene->addChild(hiddenParent, 3);
    // This node is itself visible; only its parent is hidden. The test thus needs visibility to be
    // checked up the ancestors and not just on the listener's own node.
    withListener(hiddenParent, 0, {&log, "hidden", true, true});
    hiddenParent->setVisible(false);
    Node* paused = withListener(scene, 2, {&log, "paused", true, true});
    paused->pause();
    Node* gone = withListener(scene, 1, {&log, "gone", true, true});
    gone->removeFromParent();
    // The live listener has the lowest z and would be asked last. The other three would each claim
    // and swallow, so if one of them were still offered the touch, "live.began" would be missing
    // from the log.
    withListener(scene, 0, {&log, "live", true, true});
    Director::instance().touchBegan({1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"live.began"}));
}

TEST_F(EngineTest, ANewTouchCancelsAnUnfinishedOne) {
    Scene* scene = startScene();
    std::vector<std::string> log;
    withListener(scene, 0, {&log, "a", true, true});
    Director::instance().touchBegan({1, 1});
    // The second began arrives with no ended between. The old claim is cancelled before the new
    // touch is offered, so a listener never holds two touches at once.
    Director::instance().touchBegan({2, 2});
    EXPECT_EQ(log, (std::vector<std::string>{"a.began", "a.cancelled", "a.began"}));
}

TEST_F(EngineTest, ListenerRemovingItsNodeMidTouchIsSafe) {
    Scene* scene = startScene();
    auto* node = Node::create();
    scene->addChild(node);
    auto* l = EventListenerTouchOneByOne::create();
    int ended = 0;
    // The listener removes its own node while its callback is still running and then claims the
    // touch all the same.
    l->onTouchBegan = [node](Touch*, Event*) {
        node->removeFromParent();
        return true;
    };
    l->onTouchEnded = [&](Touch*, Event*) { ++ended; };
    Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(l, node);
    Director::instance().touchBegan({1, 1});
    // Letting a frame end drains the release pool, so the touch ends only after the removed node
    // has lost its pooled reference.
    step(1);
    Director::instance().touchEnded({1, 1});
    EXPECT_EQ(ended, 0); // the listener went with its node
}

TEST_F(EngineTest, BackKeyReachesKeyListenersOfTheRunningScene) {
    Scene* scene = startScene();
    std::vector<int> codes;
    auto* l = EventListenerKeyboard::create();
    l->onKeyReleased = [&](KeyCode code, Event*) { codes.push_back(int(code)); };
    Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(l, scene);
    Director::instance().keyReleased(KeyCode::Back);
    // The number behind KeyCode::Back is checked, not just the delivery, so renumbering the enum
    // fails here.
    EXPECT_EQ(codes, (std::vector<int>{6}));
}

} // namespace
