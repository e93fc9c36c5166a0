// The skeleton of one armature: its name, content size, registration point and bones.
//
// The node shows the armature in a content box of `size` points; `anchor` (normalized within that
// box) is the registration point, the origin of armature space where bone positions are measured
// from. An armature node's position is therefore where its registration point goes.
#pragma once

#include "armature/BoneData.h"
#include "base/Size.h"
#include "base/Vec2.h"

#include <string>
#include <vector>

namespace engine {

struct ArmatureData {
    std::string name;
    /// The content size of armature nodes (points).
    Size size;
    /// The registration point, normalized within the content box.
    Vec2 anchor{0.5f, 0.5f};
    std::vector<BoneData> bones;

    /// Index of the bone called `boneName`, or -1.
    int getBoneIndex(const std::string& boneName) const {
        for (size_t i = 0; i < bones.size(); ++i) {
            if (bones[i].name == boneName) return static_cast<int>(i);
        }
        return -1;
    }
    /// The registration point in the node's content space (points from the box's bottom-left).
    Vec2 getOriginInContent() const { return {anchor.x * size.width, anchor.y * size.height}; }
};

} // namespace engine
