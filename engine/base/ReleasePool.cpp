/*
 * Collects references given up through autorelease and releases them in batches.
 */
#include "base/ReleasePool.h"

#include "base/Ref.h"

namespace engine {

ReleasePool& ReleasePool::shared() {
    static ReleasePool pool;
    return pool;
}

void ReleasePool::add(Ref* object) { objects_.push_back(object); }

void ReleasePool::drain() {
    while (!objects_.empty()) {
        std::vector<Ref*> batch;
        // Destructors run by release() may call add(), which would invalidate this iteration if it
        // walked objects_ itself.
        batch.swap(objects_);
        for (Ref* object : batch) {
            object->release();
        }
    }
}

} // namespace engine
