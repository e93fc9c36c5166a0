// Run-time values that outlive a scene.
#pragma once

#include "base/WeakPtr.h"

namespace engine {
class Node;
}

class ReceivingDaily;

class Global {
public:
    /// The one instance, created on first use and never destroyed.
    static Global* instance();

    /// Pauses (true) or resumes (false) the timers and actions of `node` and of every
    /// descendant, in child order.
    static void setAllPause(engine::Node* node, bool pause);

    /// Resource-loading passes run so far in this process.
    int loadCount = 0;
    /// The daily-reward layer of the level map on screen (null once that map is gone).
    engine::WeakPtr<ReceivingDaily> dailyLayer;

private:
    Global() = default;
};
