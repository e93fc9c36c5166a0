// KV's fire tables and side shots.
#include "player/MainRole_AnimalArmatureKV.h"

#include "base/Create.h"
#include "player/MainRoleBullet16.h"
#include "player/MainRoleRoster.h"
#include "player/MainRoleShot.h"

#include <array>
#include <span>

using namespace engine;

namespace {

// Kinds 12 (damage 3), 13 (8), 14 (5) and 15 (10), all flying straight up.
constexpr MainRoleShot kLevel0[] = {{12, 0, 85}, {13, -10, 70}, {13, 10, 70}};
// Levels 1 and 2 both use this table, which drops the centre bullet of level 0: 8 + 8 = 16 damage
// instead of 19.
constexpr MainRoleShot kLevel1[] = {{13, 10, 70}, {13, -10, 70}};
constexpr MainRoleShot kLevel3[] = {{13, 10, 70}, {13, -10, 70}, {14, 0, 85}};
constexpr MainRoleShot kLevel4[] = {{14, 10, 70}, {14, -10, 70}, {12, 0, 85}};
constexpr MainRoleShot kLevel5[] = {{13, 20, 70}, {13, -20, 70}, {14, 10, 80}, {14, -10, 80}, {12, 0, 100}};
constexpr MainRoleShot kLevel6[] = {{13, 30, 70},  {14, 20, 80},  {13, 10, 70}, {13, -30, 70},
                                    {14, -20, 80}, {13, -10, 70}, {12, 0, 85}};
constexpr MainRoleShot kLevel7[] = {{14, -10, 70}, {12, -20, 60}, {14, 10, 70}, {12, 20, 60}, {15, 0, 60}};
constexpr MainRoleShot kLevel8[] = {{14, 10, 70},  {12, 20, 60},  {14, 30, 60}, {14, -10, 70},
                                    {12, -20, 60}, {14, -30, 60}, {15, 0, 80}};

// Indexed directly by fire level, 0 to 9. Levels 8 and 9 fire the same volley; what level 9 adds
// is the side shots.
constexpr std::array<std::span<const MainRoleShot>, 10> kVolleys = {kLevel0, kLevel1, kLevel1, kLevel3, kLevel4,
                                                                    kLevel5, kLevel6, kLevel7, kLevel8, kLevel8};

} // namespace

MainRole_AnimalArmatureKV* MainRole_AnimalArmatureKV::create(MainScene* scene) {
    return initAndAutorelease(new MainRole_AnimalArmatureKV(scene), [](MainRole_AnimalArmatureKV* r) { return r->initKV(); });
}

MainRole_AnimalArmatureKV* MainRole_AnimalArmatureKV::createPreview(Node* panel) {
    return initAndAutorelease(new MainRole_AnimalArmatureKV(panel), [](MainRole_AnimalArmatureKV* r) { return r->initKV(); });
}

bool MainRole_AnimalArmatureKV::initKV() {
    // initRole reads the scene to choose battle or preview values, so the same init serves both
    // create functions.
    if (!initRole(*MainRoleRoster::character(3))) return false;
    sideVolleyCounter = 0;
    return true;
}

void MainRole_AnimalArmatureKV::attack(int level) {
    MainRoleShot::volley(*this, kVolleys[size_t(level)]);
    // The side timer advances only at level 9. Its count therefore need not be in step with the
    // volley counter, although both use the same period.
    if (level == 9) sideShots();
}

void MainRole_AnimalArmatureKV::sideShots() {
    // With a firePeriod of 6 the pair leaves on every 7th call, and sooner while rage halves the
    // period.
    if (++sideVolleyCounter <= firePeriod) return;
    struct Side {
        float dx, heading;
        bool sweepRight;
        float headingStep;
    };
    // The two rows mirror each other. With headings clockwise from up, the right shot starts 40
    // points to the right at 90 and its step of -5 leads back towards 0, which is up; the left one
    // starts at -90 with a step of +5.
    for (const Side& side : {Side{40, 90, false, -5}, Side{-40, -90, true, 5}}) {
        Vec2 at = getPosition() + Vec2{side.dx, 0};
        if (scene) {
            MainRoleBullet16::create(scene, at, side.heading, MainRoleShot::kSpeed, side.sweepRight, side.headingStep);
        } else {
            MainRoleBullet16::createPreview(previewParent, at, side.heading, MainRoleShot::kSpeed, side.sweepRight,
                                            side.headingStep);
        }
    }
    sideVolleyCounter = 0;
}
