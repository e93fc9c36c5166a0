#include "base/Ref.h"

#include "base/Log.h"
#include "base/ReleasePool.h"

#include <cstdlib>

namespace engine {

Ref::~Ref() = default;

void Ref::retain() { ++refCount_; }

void Ref::release() {
    if (refCount_ == 0) {
        logError("Ref::release on an object with no references left (double release)");
        std::abort();
    }
    if (--refCount_ == 0) {
        delete this;
    }
}

Ref* Ref::autorelease() {
    ReleasePool::shared().add(this);
    return this;
}

} // namespace engine
