// One bone of an armature as described in its file: its rest transform and the pictures it can show.
//
// Bone positions are in armature space: the origin is the armature's registration point (the
// node's anchor point), x to the right, y up, in design points.
#pragma once

#include "base/Vec2.h"

#include <string>
#include <vector>

namespace engine {

struct BoneData {
    std::string name;
    /// Rest position of the picture's pivot, in armature space (points).
    Vec2 position;
    /// Rest rotation in degrees, clockwise.
    float rotation = 0;
    Vec2 scale{1, 1};
    /// Draw order among the armature's bones (higher draws later); ties keep file order.
    int z = 0;
    /// The point of the picture that sits at `position`, normalized (0.5, 0.5 is its centre).
    Vec2 pivot{0.5f, 0.5f};
    /// Every picture the bone may show: [0] is its rest picture ("" for none), the rest are the
    /// pictures its keys switch to. Keys refer to them by index.
    std::vector<std::string> pictures;
};

} // namespace engine
