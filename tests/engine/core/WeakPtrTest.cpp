// Weak references: null once the object goes, never fooled by a reused address.
#include "engine/EngineHarness.h"

#include "base/WeakPtr.h"
#include "scene/Node.h"

#include <vector>

using namespace engine;
using enginetest::CountedNode;
using WeakPtrTest = enginetest::EngineTest;

namespace {

struct Plain : Node {};

TEST_F(WeakPtrTest, ReadsTheObjectWhileAliveAndNullAfter) {
    int destroyed = 0;
    auto* parent = Node::create();
    parent->retain();
    CountedNode* child = CountedNode::addTo(parent, &destroyed);
    WeakPtr<CountedNode> weak(child);
    WeakPtr<Node> copy = weak.get();
    WeakPtr<Node> moved = std::move(copy);
    EXPECT_EQ(weak.get(), child);
    EXPECT_TRUE(moved.is(child));
    EXPECT_FALSE(copy); // moved from
    parent->removeChild(child);
    EXPECT_EQ(weak.get(), child); // the release pool keeps it to the end of the frame
    step(1);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(weak.get(), nullptr);
    EXPECT_FALSE(moved);
    EXPECT_FALSE(moved.is(child));
    parent->release();
}

TEST_F(WeakPtrTest, AReusedAddressIsNotTheOldObject) {
    // Free an object and make new ones of the same size until the allocator hands back the address.
    auto* first = new Plain();
    WeakPtr<Node> weak(first);
    Node* const oldAddress = first;
    first->release();
    std::vector<Node*> made;
    bool reused = false;
    for (int i = 0; i < 64 && !reused; ++i) {
        made.push_back(new Plain());
        reused = made.back() == oldAddress;
    }
    ASSERT_TRUE(reused) << "the allocator never reused the address; the test shows nothing";
    EXPECT_EQ(weak.get(), nullptr);
    for (Node* node : made) node->release();
}

TEST_F(WeakPtrTest, ReadsNullInsideTheDestructorsAndOutlivesTheObject) {
    static Node* observedInDestructor;
    struct Probe : Node {
        WeakPtr<Node>* self = nullptr;
        ~Probe() override { observedInDestructor = self->get(); }
    };
    observedInDestructor = reinterpret_cast<Node*>(1);
    auto* probe = new Probe();
    auto* weak = new WeakPtr<Node>(probe);
    probe->self = weak;
    WeakPtr<Node> other(probe); // several watchers share one control block
    probe->release();
    EXPECT_EQ(observedInDestructor, nullptr);
    EXPECT_EQ(other.get(), nullptr);
    delete weak; // the control block is freed with its last watcher (ASan checks)
    other = nullptr;
    EXPECT_FALSE(other);
}

} // namespace
