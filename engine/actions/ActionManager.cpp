#include "actions/ActionManager.h"

#include "actions/Action.h"
#include "base/Log.h"
#include "scene/Node.h"

#include <algorithm>

namespace engine {

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::TargetActions* ActionManager::find(const Node* target) {
    for (TargetActions& t : targets_) {
        if (t.target == target) return &t;
    }
    return nullptr;
}

const ActionManager::TargetActions* ActionManager::find(const Node* target) const {
    return const_cast<ActionManager*>(this)->find(target);
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        logError("ActionManager::addAction: null action or target");
        return;
    }
    TargetActions* entry = find(target);
    if (!entry) {
        bool wasPaused = std::find(pausedTargets_.begin(), pausedTargets_.end(), target) != pausedTargets_.end();
        targets_.push_back({target, paused || wasPaused, {}});
        entry = &targets_.back();
    }
    action->retain();
    entry->actions.push_back({action, false, currentFrame_});
    action->startWithTarget(target);
}

// An action is stopped exactly once, and released after the step that may be using it.
void ActionManager::kill(Entry& entry) {
    if (entry.dead) return;
    entry.dead = true;
    entry.action->stop();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (TargetActions* entry = find(target)) {
        for (Entry& e : entry->actions) kill(e);
    }
    std::erase(pausedTargets_, target);
    compact();
}

void ActionManager::removeAction(Action* action) {
    for (TargetActions& t : targets_) {
        for (Entry& e : t.actions) {
            if (e.action == action && !e.dead) {
                kill(e);
                compact();
                return;
            }
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (TargetActions* entry = find(target)) {
        for (Entry& e : entry->actions) {
            if (!e.dead && e.action->getTag() == tag) {
                kill(e);
                compact();
                return;
            }
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    if (TargetActions* entry = find(target)) {
        for (Entry& e : entry->actions) {
            if (!e.dead && e.action->getTag() == tag) kill(e);
        }
    }
    compact();
}

void ActionManager::removeAllActions() {
    std::vector<Node*> all;
    for (TargetActions& t : targets_) all.push_back(t.target);
    for (Node* n : all) removeAllActionsFromTarget(n);
    pausedTargets_.clear();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (const TargetActions* entry = find(target)) {
        for (const Entry& e : entry->actions) {
            if (!e.dead && e.action->getTag() == tag) return e.action;
        }
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const TargetActions* entry = find(target);
    if (!entry) return 0;
    return static_cast<size_t>(std::count_if(entry->actions.begin(), entry->actions.end(), [](const Entry& e) { return !e.dead; }));
}

void ActionManager::pauseTarget(Node* target) {
    if (std::find(pausedTargets_.begin(), pausedTargets_.end(), target) == pausedTargets_.end()) {
        pausedTargets_.push_back(target);
    }
    if (TargetActions* entry = find(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    std::erase(pausedTargets_, target);
    if (TargetActions* entry = find(target)) entry->paused = false;
}

void ActionManager::tick() {
    inTick_ = true;
    size_t targetCount = targets_.size();
    for (size_t ti = 0; ti < targetCount && ti < targets_.size(); ++ti) {
        size_t actionCount = targets_[ti].actions.size();
        for (size_t ai = 0; ai < actionCount && ai < targets_[ti].actions.size(); ++ai) {
            if (targets_[ti].paused) break;
            Entry& e = targets_[ti].actions[ai];
            if (e.dead || e.addedFrame == currentFrame_) continue;
            Action* action = e.action;
            action->retain(); // the step may stop the action or remove its node
            action->step(1.0 / 60.0);
            Entry& after = targets_[ti].actions[ai];
            if (!after.dead && action->isDone()) kill(after);
            action->release();
        }
    }
    inTick_ = false;
    compact();
}

void ActionManager::compact() {
    if (inTick_) return;
    std::vector<Action*> toRelease;
    for (TargetActions& t : targets_) {
        std::erase_if(t.actions, [&](const Entry& e) {
            if (e.dead) toRelease.push_back(e.action);
            return e.dead;
        });
    }
    std::erase_if(targets_, [](const TargetActions& t) { return t.actions.empty(); });
    for (Action* a : toRelease) a->release();
}

} // namespace engine
