// A vector that holds one reference to each element: the shape of the battle's actor lists.
#pragma once

#include "base/Ref.h"

#include <algorithm>
#include <vector>

namespace engine {

template <class T>
class RefVector {
public:
    RefVector() = default;
    RefVector(const RefVector& other) : items_(other.items_) {
        for (T* item : items_) item->retain();
    }
    RefVector& operator=(const RefVector& other) {
        RefVector copy(other);
        items_.swap(copy.items_);
        return *this;
    }
    ~RefVector() { clear(); }

    /// Appends `item` and retains it.
    void pushBack(T* item) {
        item->retain();
        items_.push_back(item);
    }
    /// Removes the first occurrence of `item` and releases it; false when absent.
    bool eraseObject(T* item) {
        auto it = std::find(items_.begin(), items_.end(), item);
        if (it == items_.end()) return false;
        items_.erase(it);
        item->release();
        return true;
    }
    /// Removes the item at `index` and releases it.
    void erase(size_t index) {
        T* item = items_[index];
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
        item->release();
    }
    /// Releases every item.
    void clear() {
        std::vector<T*> old;
        old.swap(items_);
        for (T* item : old) item->release();
    }
    bool contains(const T* item) const { return std::find(items_.begin(), items_.end(), item) != items_.end(); }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    T* at(size_t index) const { return items_.at(index); }
    T* operator[](size_t index) const { return items_[index]; }
    typename std::vector<T*>::const_iterator begin() const { return items_.begin(); }
    typename std::vector<T*>::const_iterator end() const { return items_.end(); }
    /// A copy of the raw pointers, safe to iterate while the vector changes (retain what you keep).
    std::vector<T*> snapshot() const { return items_; }

private:
    std::vector<T*> items_;
};

} // namespace engine
