// DRN's fire tables and homing pairs.
#include "player/MainRole_AnimalArmatureDRN.h"

#include "base/Create.h"
#include "player/MainRoleBulletTrace.h"
#include "player/MainRoleRoster.h"
#include "player/MainRoleShot.h"

#include <array>
#include <span>

using namespace engine;

namespace {

// Kinds 17 (damage 12) and 18 (16), both upright: a tilt only turns the picture.
constexpr MainRoleShot kLevel0[] = {{17, 10, 85}, {17, -10, 85}};
// The middle bullet starts 15 points ahead of the outer two, which gives the volley an arrowhead
// shape.
constexpr MainRoleShot kLevel4[] = {{17, 20, 85}, {17, 0, 100}, {17, -20, 85}};
constexpr MainRoleShot kLevel5[] = {{17, 10, 100}, {17, -10, 100}, {17, 25, 85}, {17, -25, 85}};
constexpr MainRoleShot kLevel7[] = {{17, 10, 100}, {17, -10, 100},   {17, 25, 85},
                                    {17, -25, 85}, {17, 45, 85, 15}, {17, -45, 85, -15}};
constexpr MainRoleShot kLevel8[] = {{17, 15, 90},     {17, -15, 90},      {17, 30, 85}, {17, -30, 85},
                                    {17, 40, 85, 15}, {17, -40, 85, -15}, {18, 0, 120}};
constexpr MainRoleShot kLevel9[] = {{18, 15, 120},    {18, -15, 120},     {17, 30, 85}, {17, -30, 85},
                                    {17, 40, 85, 15}, {17, -40, 85, -15}, {17, 0, 100}};
// Level 9's seven bullets set wider apart: the pairs at 15, 30 and 40 points move out to 20, 40
// and 55.
constexpr MainRoleShot kPreview[] = {{18, 20, 120},    {18, -20, 120},     {17, 40, 85}, {17, -40, 85},
                                     {17, 55, 85, 15}, {17, -55, 85, -15}, {17, 0, 100}};

// Indexed directly by fire level, so it needs one entry for each level from 0 to 9. Levels 0 to 3
// share one table and so do 5 and 6; between those levels only the homing pair can change. Total
// damage grows from 2 x 12 = 24 at level 0 to 2 x 16 + 5 x 12 = 92 at level 9.
constexpr std::array<std::span<const MainRoleShot>, 10> kVolleys = {kLevel0, kLevel0, kLevel0, kLevel0, kLevel4,
                                                                    kLevel5, kLevel5, kLevel7, kLevel8, kLevel9};

// The null pictures of levels 0 to 2 are placeholders that keep the index equal to the level;
// attack() asks for a pair only from level 3 on.
struct Homing {
    int damage;
    const char* picture;
};
/// The homing pair by fire level; none below level 3.
constexpr std::array<Homing, 10> kHoming = {{{0, nullptr},
                                             {0, nullptr},
                                             {0, nullptr},
                                             {30, "traceBullet1.png"},
                                             {30, "traceBullet1.png"},
                                             {30, "traceBullet1.png"},
                                             {40, "traceBullet2.png"},
                                             {40, "traceBullet2.png"},
                                             {40, "traceBullet2.png"},
                                             {50, "traceBullet3.png"}}};

constexpr float kHomingSpeed = 25;
constexpr float kHomingAngle = 180; // pointing down: they loop out below the character

} // namespace

MainRole_AnimalArmatureDRN* MainRole_AnimalArmatureDRN::create(MainScene* scene) {
    return initAndAutorelease(new MainRole_AnimalArmatureDRN(scene), [](MainRole_AnimalArmatureDRN* r) { return r->initDRN(); });
}

MainRole_AnimalArmatureDRN* MainRole_AnimalArmatureDRN::createPreview(Node* panel) {
    return initAndAutorelease(new MainRole_AnimalArmatureDRN(panel), [](MainRole_AnimalArmatureDRN* r) { return r->initDRN(); });
}

bool MainRole_AnimalArmatureDRN::initDRN() {
    // Row 4 always exists, so the pointer can be dereferenced without a check. The row supplies
    // the armature, fire period and exhausts.
    if (!initRole(*MainRoleRoster::character(4))) return false;
    auxCounter = 0;
    return true;
}

void MainRole_AnimalArmatureDRN::attack(int level) {
    // The volley and the homing pair run on separate counters, so both must be called every frame
    // and neither delays the other.
    MainRoleShot::volley(*this, kVolleys[size_t(level)]);
    if (level >= 3) homingPair(level);
}

void MainRole_AnimalArmatureDRN::showLayerattack1(float) {
    MainRoleShot::volley(*this, kPreview);
    // Level 9 picks the strongest pair and also keeps the pair from counting towards the attack
    // sound.
    homingPair(9);
}

void MainRole_AnimalArmatureDRN::homingPair(int level) {
    // Ten fire periods pass between pairs: with a firePeriod of 6 the pair leaves on the 61st
    // call, while volleys leave on every 7th. The period is read afresh each frame, so halving it
    // in rage speeds up the pair as well.
    if (++auxCounter <= 10 * firePeriod) return;
    const Homing& homing = kHoming[size_t(level)];
    Vec2 at = getPosition() + Vec2{0, 30};
    // Both bullets share start, heading and speed; only the sign of the spin differs, which sends
    // them round opposite sides.
    for (int spin : {45, -45}) {
        if (scene) {
            MainRoleBulletTrace::create(scene, at, kHomingAngle, kHomingSpeed, spin, homing.damage, homing.picture);
        } else {
            MainRoleBulletTrace::createPreview(previewParent, at, kHomingAngle, kHomingSpeed, spin, homing.damage,
                                               homing.picture);
        }
    }
    auxCounter = 0;
    // The pair counts as a volley for the attack sound, except at the top level.
    if (level < 9) playSound();
}
