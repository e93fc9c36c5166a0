#include "actions/ActionManager.h"

#include "actions/Action.h"
#include "base/FrameClock.h"
#include "base/Log.h"
#include "scene/Node.h"

#include <algorithm>

namespace engine {

ActionManager::~ActionManager() { removeAllActions(); }

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        logError("ActionManager::addAction: null action or target");
        return;
    }
    action->retain();
    bool startPaused = paused || pausedTargets_.count(target) != 0;
    entries_.push_back({action, target, currentFrame_, startPaused ? Entry::kPaused : uint8_t(0)});
    ++liveCounts_[target];
    action->startWithTarget(target);
}

// An action is stopped at once but released only when the manager compacts, after any step
// that may still be using it.
void ActionManager::kill(Entry& entry) {
    if (entry.dead()) return;
    entry.flags |= Entry::kDead;
    needsCompact_ = true;
    auto it = liveCounts_.find(entry.target);
    if (it != liveCounts_.end() && --it->second == 0) liveCounts_.erase(it);
    entry.action->stop();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    pausedTargets_.erase(target);
    if (liveCounts_.count(target) == 0) return;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].target == target) kill(entries_[i]);
    }
    compact();
}

void ActionManager::removeAction(Action* action) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].action == action && !entries_[i].dead()) {
            kill(entries_[i]);
            break;
        }
    }
    compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.target == target && !e.dead() && e.action->getTag() == tag) {
            kill(e);
            break;
        }
    }
    compact();
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.target == target && !e.dead() && e.action->getTag() == tag) kill(e);
    }
    compact();
}

void ActionManager::removeAllActions() {
    for (size_t i = 0; i < entries_.size(); ++i) kill(entries_[i]);
    pausedTargets_.clear();
    compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (liveCounts_.count(target) == 0) return nullptr;
    for (const Entry& e : entries_) {
        if (e.target == target && !e.dead() && e.action->getTag() == tag) return e.action;
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    auto it = liveCounts_.find(target);
    return it == liveCounts_.end() ? 0 : it->second;
}

void ActionManager::pauseTarget(Node* target) {
    pausedTargets_.insert(target);
    if (liveCounts_.count(target) == 0) return;
    for (Entry& e : entries_) {
        if (e.target == target) e.setPaused(true);
    }
}

void ActionManager::resumeTarget(Node* target) {
    if (pausedTargets_.erase(target) == 0 && liveCounts_.count(target) == 0) return;
    for (Entry& e : entries_) {
        if (e.target == target) e.setPaused(false);
    }
}

// Steps may start actions (growing the list) or stop them (marking them dead), so entries are
// reached by index each time; nothing is released or erased until the tick is over.
void ActionManager::tick() {
    inTick_ = true;
    const size_t count = entries_.size();
    const uint64_t frame = currentFrame_;
    auto stepEntry = [&](size_t i) {
        const Entry& e = entries_[i];
        if (e.flags != 0 || e.addedFrame == frame) return;
        Action* action = e.action;
        action->step(FrameClock::kFrameSeconds);
        if (action->isDone()) kill(entries_[i]);
    };
    // Most steps move their node, and nodes lie wherever they were made (actions, from their own
    // blocks, mostly lie in the order they are stepped): ask for the node of an entry a few places
    // on while this one is stepped.
    constexpr size_t kAhead = 8;
    size_t i = 0;
    for (; i + kAhead < count; ++i) {
        __builtin_prefetch(entries_[i + kAhead].target);
        stepEntry(i);
    }
    for (; i < count; ++i) stepEntry(i);
    inTick_ = false;
    compact();
}

void ActionManager::compact() {
    if (inTick_ || !needsCompact_) return;
    needsCompact_ = false;
    std::vector<Action*> toRelease;
    std::erase_if(entries_, [&](const Entry& e) {
        if (e.dead()) toRelease.push_back(e.action);
        return e.dead();
    });
    // Releasing may destroy actions whose destructors release nodes; do it last.
    for (Action* a : toRelease) a->release();
}

bool ActionManager::hasRunningActions() const {
    return std::any_of(entries_.begin(), entries_.end(), [](const Entry& e) { return e.flags == 0; });
}

} // namespace engine
