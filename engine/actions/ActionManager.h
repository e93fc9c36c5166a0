// Runs the actions of every node, one step per frame, after the scheduler.
//
// Targets are stepped in the order they first received an action, each target's actions in the
// order they were started. Actions started during a step take their first step in the next frame.
// Stopping actions (also the one being stepped) and removing targets during a step is safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;
    ~ActionManager();

    /// Retains `action` and starts it on `target`.
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    /// Sets the number of the frame being run (the director calls it before the scheduler ticks).
    void setCurrentFrame(uint64_t frame) { currentFrame_ = frame; }
    /// Advances every running action by one frame.
    void tick();

private:
    struct Entry {
        Action* action = nullptr;
        bool dead = false;
        uint64_t addedFrame = 0;
    };
    struct TargetActions {
        Node* target = nullptr;
        bool paused = false;
        std::vector<Entry> actions;
    };
    TargetActions* find(const Node* target);
    const TargetActions* find(const Node* target) const;
    void kill(Entry& entry);
    void compact();

    std::vector<TargetActions> targets_;
    std::vector<Node*> pausedTargets_;
    bool inTick_ = false;
    uint64_t currentFrame_ = 0;
};

} // namespace engine
