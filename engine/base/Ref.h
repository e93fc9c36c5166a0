// Intrusive reference counting: the ownership model of every engine object.
//
// An object starts with one reference owned by whoever constructed it. `autorelease()` hands that
// reference to the release pool, which drops it at the end of the current frame; parents, actor
// lists and RefPtr hold their own references with retain()/release().
#pragma once

#include <cstdint>
#include <utility>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    /// Adds one reference.
    void retain();
    /// Drops one reference; deletes the object when none is left.
    void release();
    /// Hands one reference to the release pool (dropped when the pool drains at the end of the frame).
    Ref* autorelease();
    /// Number of references currently held.
    unsigned referenceCount() const { return refCount_; }

    /// What a WeakPtr watches: cleared when the object goes, freed with the last WeakPtr.
    struct WeakControl {
        Ref* object = nullptr;
        unsigned weakCount = 0;
    };
    /// The object's control block, made on first use (WeakPtr's business).
    WeakControl* weakControl();
    /// Drops one WeakPtr's hold on `control` (WeakPtr's business).
    static void dropWeak(WeakControl* control);

protected:
    Ref() = default;

private:
    void clearWeak();

    WeakControl* weak_ = nullptr;
    unsigned refCount_ = 1; // last: a derived class's first small field fills the padding after it
};

} // namespace engine
