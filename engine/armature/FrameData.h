// One key of a bone in a movement: the pose the bone takes at an authored frame.
//
// Values are relative to the bone's rest transform: the offset adds to its position, the rotation
// adds to its rotation, the scale multiplies its scale. Members a key leaves out take their neutral
// value, so a key says exactly the pose it shows.
#pragma once

#include "base/Color3B.h"
#include "base/Vec2.h"

#include <cstdint>

namespace engine {

struct FrameData {
    /// The authored frame (0 .. the movement's length).
    int frame = 0;
    /// Added to the bone's rest position (points).
    Vec2 offset;
    /// Multiplies the bone's rest scale.
    Vec2 scale{1, 1};
    /// Added to the bone's rest rotation (degrees, clockwise).
    float rotation = 0;
    /// 0 (invisible) to 255 (opaque).
    uint8_t opacity = 255;
    /// Multiplies the picture's colours; white leaves them as drawn.
    Color3B tint;
    /// Index into BoneData::pictures; 0 is the rest picture. Switches at the key, never tweened.
    uint16_t picture = 0;
    /// Hidden bones draw nothing until a later key shows them. Switches at the key.
    bool visible = true;
    /// True: the values ease linearly to the next key's; false: they hold until the next key.
    bool tween = true;
};

} // namespace engine
