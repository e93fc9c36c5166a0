// A reference that does not keep its object alive and reads null once the object is gone.
//
// For every pointer that can outlive its target: a homing bullet's enemy, the battle's boss, an
// overlay, a projectile's shadow. A freed address handed to the next object is never mistaken for
// the old one, because the check is the object's own control block, not its address. Checking is
// O(1). Main thread only, like every Ref.
#pragma once

#include "base/Ref.h"

namespace engine {

template <class T> class WeakPtr {
public:
    WeakPtr() = default;
    /// Watches `object` (may be null).
    WeakPtr(T* object) : control_(object ? object->weakControl() : nullptr) {
        if (control_) ++control_->weakCount;
    }
    WeakPtr(const WeakPtr& other) : control_(other.control_) {
        if (control_) ++control_->weakCount;
    }
    WeakPtr(WeakPtr&& other) noexcept : control_(other.control_) { other.control_ = nullptr; }
    ~WeakPtr() { reset(); }

    WeakPtr& operator=(const WeakPtr& other) {
        WeakPtr copy(other);
        std::swap(control_, copy.control_);
        return *this;
    }
    WeakPtr& operator=(WeakPtr&& other) noexcept {
        if (this != &other) {
            reset();
            control_ = other.control_;
            other.control_ = nullptr;
        }
        return *this;
    }
    WeakPtr& operator=(T* object) { return *this = WeakPtr(object); }

    /// Stops watching.
    void reset() {
        if (control_) {
            Ref::dropWeak(control_);
            control_ = nullptr;
        }
    }
    /// The object, or null once it was destroyed (or when nothing is watched).
    T* get() const { return control_ && control_->object ? static_cast<T*>(control_->object) : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    /// True while watching `object` and it is alive.
    bool is(const T* object) const { return object && get() == object; }

private:
    Ref::WeakControl* control_ = nullptr;
};

} // namespace engine
