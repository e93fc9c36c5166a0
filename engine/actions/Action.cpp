#include "actions/Action.h"

// Sanitizer builds take actions from the heap, where a use after release is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define ZQV_ACTION_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZQV_ACTION_POOL 0
#endif
#endif
#ifndef ZQV_ACTION_POOL
#define ZQV_ACTION_POOL 1
#endif

namespace engine {
namespace {

#if ZQV_ACTION_POOL
// Sizes are rounded up to 8 bytes; anything larger than kMaxPooled goes to the heap. Each class
// hands out slots from 64 KiB blocks and keeps freed slots on a list (last freed, first reused).
// Blocks start on a cache line, so a slot is 16-byte aligned whenever its size is a multiple of 16,
// as the size of any type that needs that alignment is.
// The blocks are never given back: the pool stays as large as the most actions alive at once.
// Every thread has its own lists (actions belong to the main thread, but nothing breaks if one
// is made or dropped elsewhere: a slot freed on a thread joins that thread's list).
constexpr std::size_t kGranule = 8;
constexpr std::size_t kMaxPooled = 256;
constexpr std::size_t kClasses = kMaxPooled / kGranule;
constexpr std::size_t kBlockBytes = 64 * 1024;

struct FreeSlot {
    FreeSlot* next;
};

struct ActionPool {
    FreeSlot* free[kClasses] = {};
    char* next[kClasses] = {};
    char* end[kClasses] = {};
};

// Never destroyed: actions may be released by static destructors after the thread's own
// thread_local objects are gone.
thread_local ActionPool* threadPool = nullptr;

ActionPool& actionPool() {
    if (!threadPool) threadPool = new ActionPool();
    return *threadPool;
}

std::size_t sizeClass(std::size_t size) {
    return size == 0 ? 0 : (size - 1) / kGranule;
}
#endif

} // namespace

void* Action::operator new(std::size_t size) {
#if ZQV_ACTION_POOL
    if (size <= kMaxPooled) {
        ActionPool& pool = actionPool();
        const std::size_t c = sizeClass(size);
        if (FreeSlot* slot = pool.free[c]) {
            pool.free[c] = slot->next;
            return slot;
        }
        const std::size_t slotBytes = (c + 1) * kGranule;
        if (static_cast<std::size_t>(pool.end[c] - pool.next[c]) < slotBytes) {
            const std::size_t slots = kBlockBytes / slotBytes;
            pool.next[c] = static_cast<char*>(::operator new (slots* slotBytes, std::align_val_t{64}));
            pool.end[c] = pool.next[c] + slots * slotBytes;
        }
        void* slot = pool.next[c];
        pool.next[c] += slotBytes;
        return slot;
    }
#endif
    return ::operator new(size);
}

void Action::operator delete(void* p, std::size_t size) noexcept {
    if (!p) return;
#if ZQV_ACTION_POOL
    if (size <= kMaxPooled) {
        ActionPool& pool = actionPool();
        const std::size_t c = sizeClass(size);
        auto* slot = static_cast<FreeSlot*>(p);
        slot->next = pool.free[c];
        pool.free[c] = slot;
        return;
    }
#endif
    ::operator delete(p); // the unsized form: clang declares the sized one only with -fsized-deallocation
}

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
    done_ = false;
}

void Action::stop() { target_ = nullptr; }

void Action::step(double dt) {}

void Action::update(float t) {}

} // namespace engine
