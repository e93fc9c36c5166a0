/*
 * Counts an object's owners and deletes it when the last one lets go, while a separate control
 * block tells weak pointers that it is gone. Whichever side finishes last frees the block:
 * dropWeak() if the object went first, clearWeak() if no weak pointer is left.
 */
#include "base/Ref.h"

#include "base/Log.h"
#include "base/ReleasePool.h"

#include <cstdlib>

namespace engine {

Ref::~Ref() {
    clearWeak();
}

void Ref::retain() {
    ++refCount_;
}

void Ref::release() {
    if (refCount_ == 0) {
        logError("Ref::release on an object with no references left (double release)");
        std::abort();
    }
    if (--refCount_ == 0) {
        // Weak references read null before any destructor runs, so nothing reached through one
        // sees a half-destroyed object.
        clearWeak();
        delete this;
    }
}

Ref::WeakControl* Ref::weakControl() {
    if (!weak_) weak_ = new WeakControl{this, 0};
    return weak_;
}

void Ref::dropWeak(WeakControl* control) {
    if (--control->weakCount == 0 && !control->object) delete control;
}

void Ref::clearWeak() {
    // Detaching weak_ first makes the second call, from the destructor after release(), do
    // nothing.
    WeakControl* control = std::exchange(weak_, nullptr);
    if (!control) return;
    control->object = nullptr;
    if (control->weakCount == 0) delete control;
}

Ref* Ref::autorelease() {
    ReleasePool::shared().add(this);
    return this;
}

} // namespace engine
