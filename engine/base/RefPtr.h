// A strong pointer over Ref for the engine's own code: retains on copy, releases on reset.
#pragma once

#include "base/Ref.h"

#include <utility>

namespace engine {

template <class T>
class RefPtr {
public:
    RefPtr() = default;
    /// Retains `object` (may be null).
    RefPtr(T* object) : ptr_(object) {
        if (ptr_) ptr_->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.ptr_) {}
    RefPtr(RefPtr&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(const RefPtr& other) {
        RefPtr copy(other);
        std::swap(ptr_, copy.ptr_);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept {
        if (this != &other) {
            reset();
            ptr_ = std::exchange(other.ptr_, nullptr);
        }
        return *this;
    }

    /// Releases the held object, if any.
    void reset() {
        if (T* old = std::exchange(ptr_, nullptr)) old->release();
    }
    T* get() const { return ptr_; }
    T* operator->() const { return ptr_; }
    T& operator*() const { return *ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    bool operator==(const RefPtr& other) const = default;

private:
    T* ptr_ = nullptr;
};

} // namespace engine
