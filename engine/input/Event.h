// The event passed to listeners beside the touch or key; a listener may stop its propagation.
#pragma once

namespace engine {

class Event {
public:
    /// No further listener receives this event.
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

private:
    bool stopped_ = false;
};

} // namespace engine
