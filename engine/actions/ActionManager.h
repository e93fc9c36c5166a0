// Runs the actions of every node, one step per frame, after the scheduler.
//
// Actions are stepped in the order they were started. Actions started during a step take their first step in the next frame.
// Stopping actions (also the one being stepped) and removing targets during a step is safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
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
    /// Whether any action would step in the next tick (not finished, not paused).
    bool hasRunningActions() const;

private:
    // One flat list in the order the actions were started: stepping it touches no per-target
    // containers. Per-target questions scan it or use the live-action counts.
    struct Entry {
        static constexpr uint8_t kDead = 1, kPaused = 2;
        Action* action = nullptr;
        Node* target = nullptr;
        uint64_t addedFrame = 0;
        uint8_t flags = 0; ///< kDead, kPaused: a step needs both clear, so it tests one byte
        bool dead() const { return (flags & kDead) != 0; }
        void setPaused(bool on) { flags = static_cast<uint8_t>(on ? flags | kPaused : flags & ~kPaused); }
    };
    void kill(Entry& entry);
    void compact();

    std::vector<Entry> entries_;
    std::unordered_map<const Node*, size_t> liveCounts_;
    std::unordered_set<const Node*> pausedTargets_;
    bool inTick_ = false;
    bool needsCompact_ = false;
    uint64_t currentFrame_ = 0;
};

} // namespace engine
