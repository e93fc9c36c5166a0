// Bones: picture look-up at creation and applying poses to the display sprite.
#include "armature/Bone.h"

#include "armature/Armature.h"
#include "cache/PlaceholderCatalog.h"
#include "cache/SpriteFrameCache.h"
#include "cache/TextureCache.h"
#include "files/FileUtils.h"

#include <cmath>

namespace engine {
namespace {

// A registered sprite frame of that name, else the picture file or placeholder of that name as a
// whole-picture frame, else null with one message per missing name.
SpriteFrame* findPicture(const std::string& picture, const std::string& armature, const std::string& bone) {
    // Asked first so that a name missing from the sheets can still fall through to the files and
    // placeholders.
    SpriteFrameCache& frames = SpriteFrameCache::shared();
    if (frames.hasSpriteFrame(picture)) return frames.getSpriteFrameByName(picture);
    if (FileUtils::shared().isFileExist(picture) || PlaceholderCatalog::shared().find(picture)) {
        if (Texture* texture = TextureCache::shared().addImage(picture)) {
            return SpriteFrame::create(texture, Rect(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh())));
        }
        return nullptr; // the texture cache has reported it
    }
    FileUtils::shared().reportMissing(picture, "shown by bone \"" + bone + "\" of armature \"" + armature +
                                                   "\", but no sprite sheet, picture file or placeholder has it");
    return nullptr;
}

// Clamps, then rounds to nearest: 300 gives 255, -5 gives 0 and 127.6 gives 128. A NaN becomes 0,
// because fmax returns its other argument.
uint8_t channel(float v) {
    return static_cast<uint8_t>(std::lround(std::fmin(255.0f, std::fmax(0.0f, v))));
}

} // namespace

// Keeps a pointer to `data`, which must therefore outlive the bone.
Bone::Bone(Armature* armature, const BoneData& data, int index)
    : armature_(armature), data_(&data), index_(index), display_(Sprite::create()) {
    origin_ = armature->getArmatureData()->getOriginInContent();
    frames_.reserve(data.pictures.size());
    for (const std::string& picture : data.pictures) {
        // A picture that is empty or not found still takes a place, as null, so that frames_ keeps
        // the indices the keys refer to.
        frames_.emplace_back(picture.empty() ? nullptr : findPicture(picture, armature->getArmatureName(), data.name));
    }
    display_->setAnchorPoint(data.pivot);
    display_->setName(data.name);
    armature->addChild(display_.get(), data.z);
    // Puts the sprite into its rest pose with the bone's own picture, slot 0.
    apply(Pose{}, 0, true);
}

// The pose is relative to the bone's rest values: offsets and rotations add up, scales multiply,
// so 2 in the data and 0.5 in the pose show as 1.
void Bone::apply(const Pose& pose, int picture, bool visible) {
    pose_ = pose;
    Sprite* s = display_.get();
    s->setPosition(origin_ + data_->position + pose.offset);
    s->setRotation(data_->rotation + pose.rotation);
    s->setScale(data_->scale.x * pose.scale.x, data_->scale.y * pose.scale.y);
    s->setOpacity(channel(pose.opacity));
    s->setColor({channel(pose.red), channel(pose.green), channel(pose.blue)});
    if (picture != shownPicture_) {
        // The cast turns a negative index into a huge one, so a single comparison covers both
        // ends.
        SpriteFrame* frame =
            static_cast<size_t>(picture) < frames_.size() ? frames_[static_cast<size_t>(picture)].get() : nullptr;
        // Without a frame this becomes -1, which hides the sprite below instead of leaving the
        // previous picture on show.
        shownPicture_ = frame ? picture : -1;
        if (frame) s->setSpriteFrame(frame);
    }
    visible_ = visible;
    s->setVisible(visible && shownPicture_ >= 0);
}

} // namespace engine
