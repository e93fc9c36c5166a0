// One of the battle's actor lists: a vector holding one reference to each actor, in the order they
// joined, that also answers "is this actor in the list?" in constant time (a homing bullet asks it
// about its target every frame).
#pragma once

#include "base/RefVector.h"

#include <unordered_map>
#include <vector>

template <class T> class ActorList {
public:
    /// Appends `actor` and retains it.
    void pushBack(T* actor) {
        items_.pushBack(actor);
        ++counts_[actor];
    }
    /// Removes the first occurrence of `actor` and releases it; false when absent.
    bool eraseObject(T* actor) {
        auto it = counts_.find(actor);
        if (it == counts_.end()) return false;
        forget(it);
        items_.eraseObject(actor);
        return true;
    }
    /// Removes the actor at `index` and releases it.
    void erase(size_t index) {
        forget(counts_.find(items_[index]));
        items_.erase(index);
    }
    /// Releases every actor.
    void clear() {
        counts_.clear();
        items_.clear();
    }
    /// Constant time. An actor's address is only compared while the list holds it (so it is alive).
    bool contains(const T* actor) const { return counts_.count(actor) != 0; }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    T* at(size_t index) const { return items_.at(index); }
    T* operator[](size_t index) const { return items_[index]; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    /// A copy of the pointers, safe to walk while the list changes (retain what you keep).
    std::vector<T*> snapshot() const { return items_.snapshot(); }

private:
    void forget(typename std::unordered_map<const T*, unsigned>::iterator it) {
        if (--it->second == 0) counts_.erase(it);
    }

    engine::RefVector<T> items_;
    std::unordered_map<const T*, unsigned> counts_;
};
