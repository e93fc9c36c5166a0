// The data an armature file gives for one of its pictures: its contour polygons.
//
// Contours are read back in the armature node's content space: origin at the bottom-left corner of
// the armature's content box, x right, y up, points. (Files write them in armature space, like bone
// positions; loading shifts them by anchor × size.) So a contour maps to the parent's space through
// the armature node's node-to-parent transform, like the node's content does.
#pragma once

#include "base/Vec2.h"

#include <string>
#include <vector>

namespace engine {

struct TextureData {
    /// The picture's name, as the file's "pictures" member names it.
    std::string name;
    /// The contours in file order, each its vertices in file order. Contours of fewer than four
    /// vertices are kept but carry no collision rectangle (see docs/formats/armatures.md).
    std::vector<std::vector<Vec2>> contours;
};

} // namespace engine
