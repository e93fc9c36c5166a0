// Gems: the common construction, the fall of a dropped gem and the pickup.
#include "field/pickups/Gem.h"

#include "actions/Animate.h"
#include "app/SettingsKeys.h"
#include "audio/AudioEngine.h"
#include "battle/MainScene.h"
#include "cache/AnimationCache.h"
#include "field/GemExplode.h"
#include "player/MainRole_Armature.h"

#include <array>

using namespace engine;

namespace {

struct GemKind {
    const char* animation;
    const char* sound;
};
constexpr std::array<GemKind, 3> kGemKinds{{
    {"greenGemAnimation", "sound/blueGem.ogg"},
    {"purpleGemAnimation", "sound/redGem.ogg"},
    {"starGemAnimation", "sound/starGem.ogg"},
}};

} // namespace

const char* Gem::animationOf(int kind) {
    // Kinds count from 1 and rows from 0: kind 3 reads row 2, the star gem. The range test keeps
    // kind 0 from becoming a huge unsigned index.
    return kind >= 1 && kind <= 3 ? kGemKinds[size_t(kind - 1)].animation : nullptr;
}

const char* Gem::soundOf(int kind) {
    return kind >= 1 && kind <= 3 ? kGemKinds[size_t(kind - 1)].sound : nullptr;
}

bool Gem::init() {
    const char* name = animationOf(kind);
    Animation* animation = name ? AnimationCache::shared().getAnimation(name) : nullptr;
    // A missing or empty animation makes construction fail here, before the gem joins the scene.
    // The next line needs at least one frame to read.
    if (!animation || animation->getFrames().empty()) return false;
    if (!Sprite::initWithSpriteFrame(animation->getFrames().at(0))) return false;
    setPosition(position_);
    // A gem at y 700 gets 1605 and one at y 400 gets 1905, so the lower one is drawn in front. The
    // order is fixed at the starting height; the fall does not update it.
    const int z = int(2305 - position_.y);
    setLocalZOrder(z);
    runAction(Animate::create(animation));
    value = 1;
    scene->addChild(this, z);
    return true;
}

void Gem::moveStraightMoving(float) {
    falling = true;
    setPositionY(getPositionY() - kFallStep);
    MainRole_Armature* role = scene->mainRole;
    // The test uses the gem's position as a single point, not its picture's box. A collected gem
    // has already been removed, so the floor test must stay in the else branch.
    if (role && role->getMyBoundingBox().containsPoint(getPosition())) {
        collisionWithMainRole();
    } else if (getPositionY() < kFloor) {
        removeFromParentAndCleanup(true);
    }
}

void Gem::collisionWithMainRole() {
    if (getSetting(BoolSetting::sound)) AudioEngine::shared().playEffect(soundOf(kind));
    GemExplode::create(scene, getPosition());
    scene->addMoney(value);
    // Removal comes last because it can free the gem, and the lines above still read its kind,
    // position and value.
    removeFromParentAndCleanup(true);
}
