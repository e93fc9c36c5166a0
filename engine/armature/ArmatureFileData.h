// Everything one armature description file holds, as parsed: the skeleton, its movements and the
// contours of its pictures. Immutable once registered; armature nodes share it.
#pragma once

#include "armature/AnimationData.h"
#include "armature/ArmatureData.h"
#include "armature/TextureData.h"

#include <string>
#include <vector>

namespace engine {

struct ArmatureFileData {
    /// The description file it came from.
    std::string fileName;
    ArmatureData armature;
    AnimationData animation;
    /// One entry per member of the file's "pictures", in file order.
    std::vector<TextureData> textures;
};

} // namespace engine
