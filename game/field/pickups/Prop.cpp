// Props: construction, throw, bounce, homing and pickup.
#include "field/pickups/Prop.h"

#include "actions/CallFunc.h"
#include "actions/MoveBy.h"
#include "actions/Sequence.h"
#include "app/SettingsKeys.h"
#include "audio/AudioEngine.h"
#include "base/Create.h"
#include "base/Random.h"
#include "base/RefPtr.h"
#include "battle/MainScene.h"
#include "field/GemExplode.h"
#include "player/MainRole_Armature.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>

using namespace engine;

namespace {

constexpr std::array<const char*, 3> kPictures{"prop_1.png", "prop_2.png", "prop_3.png"};
constexpr float kScreenWidth = 480, kScreenHeight = 800;
constexpr float kHomingSpeed = 10;

/// 2 or 3, negative when the second draw is even.
float bounceStep() {
    return float(2 + engine::Random::next() % 2);
}

} // namespace

const char* Prop::pictureOf(int kind) {
    return kind >= 0 && kind < int(kPictures.size()) ? kPictures[size_t(kind)] : nullptr;
}

Prop* Prop::create(MainScene* scene, int kind) {
    // The kind is checked before construction, so init can rely on having a picture name.
    if (!pictureOf(kind)) return nullptr;
    return initAndAutorelease(new Prop(scene, kind));
}

bool Prop::init() {
    if (!Sprite::initWithFile(pictureOf(kind))) return false;
    // Both sizes are drawn before both signs. Draws of 5, 4, 2 and 7 give 3 and 2, then negate
    // only x: (-3, 2).
    velocity.x = bounceStep();
    velocity.y = bounceStep();
    if (engine::Random::next() % 2 == 0) velocity.x = -velocity.x;
    if (engine::Random::next() % 2 == 0) velocity.y = -velocity.y;
    // The prop is listed while still on its carrier's back. Whatever takes it out of play must
    // therefore erase it from the list too, as the pickup and the carrier's removeSelf do.
    scene->propList.pushBack(this);
    return true;
}

void Prop::runA(const Vec2& point) {
    RefPtr<Prop> keep(this); // the carrier's child list held the only other reference
    // A node has one parent, so the prop must leave its carrier before it joins the scene. Its
    // position is set after that, because it is then read in the scene's coordinates.
    removeFromParentAndCleanup(false);
    scene->addChild(this, 10000);
    setPosition(point);
    phase = Phase::Thrown;
    runAction(Sequence::create(MoveBy::create(0.5f, {0, -100}), CallFunc::create([this] {
                                   phase = Phase::Bouncing;
                                   schedule(&Prop::move1);
                               })));
}

void Prop::move1(float) {
    setPosition(getPosition() + velocity);
    const Vec2 at = getPosition();
    // The position is not clamped; the reversed step brings the prop back in. At x 479 with a step
    // of 3 it reaches 482, flips, and returns to 479 on the next frame.
    if (at.x > kScreenWidth || at.x < 0) velocity.x = -velocity.x;
    if (at.y > kScreenHeight || at.y < 0) velocity.y = -velocity.y;
}

void Prop::moveToMainRole() {
    // Bouncing stops first so that only one method moves the prop. The throw should be over by
    // now, since its last step schedules move1 again.
    unschedule(&Prop::move1);
    phase = Phase::Homing;
    schedule(&Prop::move);
}

void Prop::move(float) {
    MainRole_Armature* role = scene->mainRole;
    if (!role) return;
    const Vec2 p = role->getPosition();
    const Vec2 q = getPosition();
    if (role->getMyBoundingBox().containsPoint(q)) {
        // The pickup can free the prop, so nothing here may touch it afterwards.
        collisionWithMainRole();
        return;
    }
    // The arctangent cannot tell a direction from its opposite, so the step's sign settles it.
    // With the prop at (100, 200) and the character at (130, 240), the step is +10 and the ratio
    // 0.75, which moves the prop by (6, 8). With the two places swapped, the step is -10 and the
    // move (-6, -8).
    homingStep = q.y < p.y ? int(kHomingSpeed) : -int(kHomingSpeed);
    // Level with the character (the step is then −10) the step is purely sideways, toward it.
    const float quarter = std::numbers::pi_v<float> / 2;
    const float angle = q.y == p.y ? (q.x > p.x ? quarter : -quarter) : std::atan((q.x - p.x) / (q.y - p.y));
    setPosition(q + Vec2{float(homingStep) * std::sin(angle), float(homingStep) * std::cos(angle)});
}

void Prop::collisionWithMainRole() {
    MainRole_Armature* role = scene->mainRole;
    // A missing character counts as dead. Otherwise both conditions must hold, so a character in
    // the dead state with nonzero controllable still gets the effect.
    const bool dead = !role || (role->state == MAINROLE_DEAD && role->controllable == 0);
    if (!dead) {
        switch (kind) {
        case PROP_GONGJI:
            scene->propOfAddGongji();
            break;
        case PROP_HUDUN:
            scene->propOfAddHuDun();
            break;
        case PROP_DAZHAO:
            scene->propOfAddDaZhao();
            break;
        }
        if (getSetting(BoolSetting::sound)) AudioEngine::shared().playEffect("sound/getProp.mp3");
        GemExplode::create(scene, getPosition());
    }
    // This runs for a dead character too. The prop leaves the list while it is still a child of
    // the scene, and the removal that can free it comes last.
    scene->propList.eraseObject(this);
    removeFromParentAndCleanup(true);
}
