// PY's fire tables.
#include "player/MainRole_AnimalArmaturePY.h"

#include "base/Create.h"
#include "player/MainRoleRoster.h"
#include "player/MainRoleShot.h"

#include <array>
#include <span>

using namespace engine;

namespace {

// Kinds 4 (damage 2), 5 (4), 6 (2), 7 (4), 8 (6), 9 (4), 10 (8) and 11 (1), all flying straight up.
constexpr MainRoleShot kLevel0[] = {{4, 0, 110}};
constexpr MainRoleShot kLevel1[] = {{4, -20, 85}, {4, 20, 85}};
constexpr MainRoleShot kLevel3[] = {{4, -20, 85}, {5, 0, 110}, {4, 20, 85}};
constexpr MainRoleShot kLevel4[] = {{6, -30, 75}, {4, -20, 85}, {5, 0, 110}, {4, 20, 85}, {6, 30, 75}};
// From here the outer bullets change from kind 4 to heavier ones: three bullets deal 4 + 6 + 4 =
// 14, against 2 + 2 + 4 + 2 + 2 = 12 from the five of level 4.
constexpr MainRoleShot kLevel5[] = {{7, -25, 85}, {8, 0, 110}, {7, 25, 85}};
constexpr MainRoleShot kLevel6[] = {{8, -35, 85}, {7, -10, 110}, {7, 10, 110}, {8, 35, 85}};
constexpr MainRoleShot kLevel7[] = {{8, -40, 70}, {8, -20, 85}, {9, 0, 110}, {8, 20, 85}, {8, 40, 70}};
constexpr MainRoleShot kLevel8[] = {{10, 0, 110}, {8, -20, 100}, {8, 20, 100}, {7, -40, 85},
                                    {7, 40, 85},  {11, -55, 60}, {11, 55, 60}};
constexpr MainRoleShot kLevel9[] = {{11, -55, 40}, {11, 55, 40}, {10, -30, 100}, {10, 30, 100},
                                    {9, -10, 110}, {9, 10, 110}, {6, -45, 70},   {6, 45, 70}};

// Indexed directly by fire level, 0 to 9; levels 1 and 2 share a table. Levels 8 and 9 both add up
// to 30 damage, but level 9 spreads it over eight bullets instead of seven.
constexpr std::array<std::span<const MainRoleShot>, 10> kVolleys = {kLevel0, kLevel1, kLevel1, kLevel3, kLevel4,
                                                                    kLevel5, kLevel6, kLevel7, kLevel8, kLevel9};

} // namespace

MainRole_AnimalArmaturePY* MainRole_AnimalArmaturePY::create(MainScene* scene) {
    return initAndAutorelease(new MainRole_AnimalArmaturePY(scene), [](MainRole_AnimalArmaturePY* r) { return r->initPY(); });
}

MainRole_AnimalArmaturePY* MainRole_AnimalArmaturePY::createPreview(Node* panel) {
    return initAndAutorelease(new MainRole_AnimalArmaturePY(panel), [](MainRole_AnimalArmaturePY* r) { return r->initPY(); });
}

bool MainRole_AnimalArmaturePY::initPY() {
    // PY has no timers of its own, so the shared setup is all it needs. Row 2 always exists, which
    // makes the dereference valid.
    return initRole(*MainRoleRoster::character(2));
}

void MainRole_AnimalArmaturePY::attack(int level) {
    // The whole pattern is one table row set per level. The call must come every frame because the
    // volley timer counts calls, and the preview uses it too with level 9.
    MainRoleShot::volley(*this, kVolleys[size_t(level)]);
}
