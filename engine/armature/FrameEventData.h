// A frame event of a movement: a named signal sent when the movement reaches an authored frame.
#pragma once

#include <string>

namespace engine {

struct FrameEventData {
    /// The authored frame (0 .. the movement's length).
    int frame = 0;
    /// Index of the bone the event is attached to (ArmatureData::bones).
    int bone = 0;
    std::string name;
};

} // namespace engine
