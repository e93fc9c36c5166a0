// Weak references: null once the object goes, never fooled by a reused address.
#include "engine/EngineHarness.h"

#include "base/WeakPtr.h"
#include "scene/Node.h"

#include <cstddef>

using namespace engine;
using enginetest::CountedNode;
using WeakPtrTest = enginetest::EngineTest;

namespace {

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

// Every Reused node is made in the same place, so the next one always gets the old address.
struct Reused : Node {
    static void* operator new(std::size_t size) {
        static_assert(sizeof(Node) <= 4096);
        EXPECT_LE(size, sizeof(slot));
        return slot;
    }
    static void operator delete(void*) {}
    alignas(std::max_align_t) static inline unsigned char slot[4096];
};

TEST_F(WeakPtrTest, AReusedAddressIsNotTheOldObject) {
    auto* first = new Reused();
    WeakPtr<Node> weak(first);
    Node* const oldAddress = first;
    first->release();
    auto* second = new Reused();
    ASSERT_EQ(static_cast<Node*>(second), oldAddress);
    EXPECT_EQ(weak.get(), nullptr);
    WeakPtr<Node> fresh(second);
    EXPECT_EQ(fresh.get(), second);
    second->release();
    EXPECT_EQ(fresh.get(), nullptr);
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
