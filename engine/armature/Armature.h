// An armature node: a skeleton of bones, each showing a picture, animated by movements from the
// registered armature data (ArmatureDataManager).
//
// Geometry: the content size is the size the file gives; the anchor point is the file's
// registration point, so the node's position is where that point goes (with the default anchor
// the game places armatures by position). Bones are drawn as child sprites in the node's content
// space. Opacity and colour cascade: fading or tinting the armature fades or tints every picture.
//
// The animation advances in the node's per-frame update (scheduled when the node first enters a
// running scene), so pausing the node or the engine pauses it. A subclass that overrides update()
// must call Armature::update(dt), and one that overrides onEnter() must call Armature::onEnter().
#pragma once

#include "armature/ArmatureAnimation.h"
#include "armature/ArmatureFileData.h"
#include "armature/Bone.h"
#include "scene/Node.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Armature : public Node {
public:
    /// A new armature of the registered armature `name`, handed to the release pool; null (with one
    /// message per unknown name) when no such armature is registered.
    static Armature* create(const std::string& name);

    using Node::init;
    /// Builds the bones and the animation of armature `name`; false when it is not registered.
    virtual bool init(const std::string& name);
    ~Armature() override;

    /// The armature's animation player; owned by the armature, valid as long as it lives.
    ArmatureAnimation* getAnimation() const { return animation_.get(); }
    /// The bone called `name`, or null. Owned by the armature.
    Bone* getBone(const std::string& name);
    /// The bones in file order; owned by the armature, fixed for its lifetime.
    const std::vector<Bone>& getBones() const { return bones_; }
    /// The registered name this armature was created from.
    const std::string& getArmatureName() const { return armatureName_; }
    /// The skeleton this armature was built from (kept alive by the armature).
    const ArmatureData* getArmatureData() const { return data_ ? &data_->armature : nullptr; }
    /// Its movements (kept alive by the armature).
    const AnimationData* getAnimationData() const { return data_ ? &data_->animation : nullptr; }

    /// A point of the armature's space (origin at its registration point, where the node's
    /// position goes) as a point of the node's content space, where children are placed.
    Vec2 armatureToContent(const Vec2& point) const { return point + getAnchorPointInPoints(); }

    /// Advances the animation by one step of the movement's clock.
    void update(float dt) override;
    /// A plain armature whose animation is not playing changes nothing in its update (a subclass
    /// may do more in its own update(), so it keeps marking every frame).
    bool isUpdateIdle() const override;
    /// Also schedules the per-frame update (again after a clean-up).
    void onEnter() override;
    /// Also stops the animation; a later play() starts it again.
    void cleanup() override;
    const char* className() const override { return "Armature"; }

protected:
    Armature();

private:
    friend class ArmatureAnimation;

    std::shared_ptr<const ArmatureFileData> data_;
    std::string armatureName_;
    std::vector<Bone> bones_;
    std::unique_ptr<ArmatureAnimation> animation_;
};

} // namespace engine
