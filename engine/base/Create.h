// The second half of two-phase construction, in one place: initialise a new object and hand it
// to the release pool, or delete it when initialisation fails.
#pragma once

namespace engine {

/// Runs `init(object)`; on success autoreleases and returns `object`, else deletes it and returns null.
template <class T, class Init>
T* initAndAutorelease(T* object, Init&& init) {
    if (!init(object)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

/// The same with the object's own `init()`.
template <class T>
T* initAndAutorelease(T* object) {
    return initAndAutorelease(object, [](T* o) { return o->init(); });
}

} // namespace engine
