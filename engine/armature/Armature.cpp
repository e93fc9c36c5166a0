// Armature nodes: building bones from the registered data and driving the animation.
#include "armature/Armature.h"
#include "base/Create.h"

#include "armature/ArmatureDataManager.h"
#include "files/FileUtils.h"

#include <typeinfo>

namespace engine {

Armature* Armature::create(const std::string& name) {
    return initAndAutorelease(new Armature(), [&](Armature* o) { return o->init(name); });
}

Armature::Armature() = default;
Armature::~Armature() = default;

bool Armature::init(const std::string& name) {
    if (!Node::init()) return false;
    data_ = ArmatureDataManager::shared().getFileData(name);
    if (!data_) {
        FileUtils::shared().reportMissing("armature:" + name, "no armature of this name is registered");
        return false;
    }
    armatureName_ = name;
    const ArmatureData& armature = data_->armature;
    setContentSize(armature.size);
    setAnchorPoint(armature.anchor);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    bones_.reserve(armature.bones.size());
    for (size_t i = 0; i < armature.bones.size(); ++i) bones_.emplace_back(this, armature.bones[i], static_cast<int>(i));
    animation_ = std::make_unique<ArmatureAnimation>(this, data_->animation);
    return true;
}

Bone* Armature::getBone(const std::string& name) {
    for (Bone& bone : bones_) {
        if (bone.getName() == name) return &bone;
    }
    return nullptr;
}

// Scheduled on entering rather than in init: scheduled while running, the update starts unpaused.
void Armature::onEnter() {
    Node::onEnter();
    if (animation_) scheduleUpdate();
}

void Armature::update(float dt) {
    if (!animation_) return;
    // Callbacks may drop the last reference to this armature: it lives until the step is over.
    RefPtr<Armature> keep(this);
    animation_->update();
}

bool Armature::isUpdateIdle() const {
    return typeid(*this) == typeid(Armature) && (!animation_ || !animation_->isPlaying());
}

void Armature::cleanup() {
    Node::cleanup();
    if (animation_) animation_->stop();
}

} // namespace engine
