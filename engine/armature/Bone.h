// One bone of a live armature: the sprite that shows its picture and the pose it is in.
//
// Bones belong to their armature and live as long as it does; their display sprites are children of
// the armature node at the bone's z order, placed in the node's content space.
#pragma once

#include "armature/BoneData.h"
#include "base/RefPtr.h"
#include "cache/SpriteFrame.h"
#include "scene/Sprite.h"

#include <string>
#include <vector>

namespace engine {

class Armature;

class Bone {
public:
    /// The key-space pose of a bone: relative to its rest transform, as FrameData describes it.
    struct Pose {
        Vec2 offset;
        Vec2 scale{1, 1};
        float rotation = 0;
        float opacity = 255;
        float red = 255, green = 255, blue = 255;
    };

    /// Builds the bone `data` of `armature` (not retained: the armature owns its bones) and its
    /// display sprite, added to the armature. Pictures are looked up now, once.
    Bone(Armature* armature, const BoneData& data, int index);
    Bone(Bone&&) = default;
    Bone& operator=(Bone&&) = default;

    const std::string& getName() const { return data_->name; }
    /// The sprite showing the bone's picture (always present; empty while the bone shows nothing).
    Sprite* getDisplayNode() const { return display_.get(); }
    Armature* getArmature() const { return armature_; }
    const BoneData& getBoneData() const { return *data_; }
    /// Position of the bone in its armature's bone list (file order).
    int getIndex() const { return index_; }
    /// The index (into BoneData::pictures) of the picture the bone shows, or -1 when it shows none.
    int getPictureIndex() const { return shownPicture_; }
    /// The pose the bone shows now.
    const Pose& getPose() const { return pose_; }

private:
    friend class ArmatureAnimation;

    /// Shows `pose` with picture `picture` (index into BoneData::pictures), hidden unless `visible`.
    void apply(const Pose& pose, int picture, bool visible);

    Armature* armature_ = nullptr;
    const BoneData* data_ = nullptr;
    int index_ = 0;
    RefPtr<Sprite> display_;
    std::vector<RefPtr<SpriteFrame>> frames_; // one per BoneData::pictures entry; null when missing
    Vec2 origin_;                             // the armature's registration point in content space
    Pose pose_;
    Pose from_; // the pose a blend starts from
    int shownPicture_ = -1;
    bool visible_ = true;
    size_t keyCursor_ = 0; // last key segment used, so finding the next one is O(1) while playing
};

} // namespace engine
