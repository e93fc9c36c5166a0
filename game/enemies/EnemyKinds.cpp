// The table of the regular enemies and their attacks.
#include "enemies/EnemyKinds.h"

namespace {

using P = EnemyProjectile;
using R = EnemyRoutine;
// Pictures for shot kinds that can look different from one enemy to another: Bullet2 and Bullet15
// appear below with either file, so the name has to travel with the shot.
constexpr const char* kJu = "ju.png";
constexpr const char* kFan = "fengshan.png";

// --- attack helpers ---------------------------------------------------------------------------

constexpr EnemyAttack volley(std::span<const EnemyShot> shots, bool animates) {
    // The tick fields stay at 0 because a volley is fired once, at once. stops stays false as
    // well, so the enemy goes on with its movement while it attacks.
    return {.routine = R::Volley, .shots = shots, .animates = animates};
}
/// Volleys on ticks period, 2 × period, ... end.
constexpr EnemyAttack burst(std::span<const EnemyShot> shots, int period, int end, bool stops, bool resume, bool animates,
                            EnemyAim aim = EnemyAim::Fixed) {
    // The first volley comes after one full period and the attack ends on the tick of the last
    // one, so end should be a multiple of period. Period 30 with end 60 fires on ticks 30 and 60,
    // and period 10 with end 40 fires four times.
    return {.routine = R::Burst,
            .shots = shots,
            .animates = animates,
            .stops = stops,
            .resume = resume,
            .period = period,
            .first = period,
            .last = end,
            .end = end,
            .aim = aim};
}
/// A volley on every tick from 2 to 19, random angle and speeds; ends after tick 20.
constexpr EnemyAttack spray(std::span<const EnemyShot> shots, bool stops, bool resume) {
    // Ticks 2 to 19 make 18 volleys, so a list of two shots gives 36 bullets. The angle and speed
    // in the shots themselves do not count here, because the Spray aim picks its own.
    return {.routine = R::Burst,
            .shots = shots,
            .stops = stops,
            .resume = resume,
            .period = 1,
            .first = 2,
            .last = 19,
            .end = 20,
            .aim = EnemyAim::Spray};
}
// For routines that need nothing from the table: shots, ticks and flags keep their defaults, and
// the routine value alone selects the behavior.
constexpr EnemyAttack routine(R r) {
    return {.routine = r};
}

/// A ring of twelve shots, 0° to 330°, from each of `from`.
template <size_t N> constexpr std::array<EnemyShot, 12 * N> ring(const std::array<engine::Vec2, N>& from, float speed) {
    // The angle loop takes 360 / 30 = 12 steps and writes one shot per point in each, which fills
    // the 12 * N slots exactly. A change to the angle step must change the array size with it.
    std::array<EnemyShot, 12 * N> out{};
    size_t n = 0;
    for (int a = 0; a < 360; a += 30) {
        for (const engine::Vec2& at : from) out[n++] = {P::Bullet8, at.x, at.y, float(a), speed};
    }
    return out;
}

// --- lists --------------------------------------------------------------------------------------

constexpr int kOnly0[] = {0};
// The digits in these names are the attack codes in list order. A code is an index into the
// attacks of the kind that uses the list, so every code must be smaller than that kind's number of
// attacks.
constexpr int kOnly1[] = {1};
constexpr int k012[] = {0, 1, 2};
constexpr int k0123[] = {0, 1, 2, 3};
constexpr int k12[] = {1, 2};
constexpr int k23[] = {2, 3};
constexpr int k13[] = {1, 3};
constexpr int k123[] = {1, 2, 3};
constexpr int k1230[] = {1, 2, 3, 0};
constexpr int k01[] = {0, 1};
constexpr int k02[] = {0, 2};
constexpr int k231[] = {2, 3, 1};
// Four of the five entries are code 1, the turret's straight pairs, and one is code 2, its wings.
// The turret's code 0 does nothing and is left out.
constexpr int k11112[] = {1, 1, 1, 1, 2};

using Lists = std::array<std::span<const int>, 6>;
// Only the spans are copied, not the numbers, so the list passed in must live as long as the
// table. The arrays above do, being at namespace scope.
constexpr Lists every(std::span<const int> list) {
    return {list, list, list, list, list, list};
}
/// Levels 1 and 2 one list, levels 3 to 6 another.
constexpr Lists fromLevel3(std::span<const int> low, std::span<const int> high) {
    // Index 0 stands for level 1, so the first two slots cover levels 1 and 2 and the other four
    // cover levels 3 to 6.
    return {low, low, high, high, high, high};
}
// One list for each level: level 1 has only code 0, level 2 has 1 and 2, and level 6 has all four.
// A kind that uses these lists needs at least four attacks, since the highest code is 3.
constexpr Lists kModelLists{kOnly0, k12, k23, k13, k123, k1230};

// --- Enemy_AnimalArmature2, the model (also Enemy_AnimalArmature19) --------------------------

constexpr EnemyShot kSawPair[] = {{P::Bullet2, -35, 49, 0, -2, 200, 0, kJu}, {P::Bullet2, 35, 49, 0, -2, -200, 0, kJu}};
// The first five values of a shot are its kind, x, y, angle and speed. The two blades mirror each
// other: x, the sixth value and the seventh value all change sign together, so an edit to one
// blade needs the same edit to the other.
constexpr EnemyShot kSawSwing[] = {{P::Bullet2, -35, 49, 0, -3, 200, -1, kJu}, {P::Bullet2, 35, 49, 0, -3, -200, 1, kJu}};
constexpr EnemyShot kSawSnake[] = {{P::Bullet15, -50, 49, 0, -2, 200, 0, kJu}, {P::Bullet15, 50, 49, 0, -2, -200, 0, kJu}};
// The position in this array is the attack code, so reordering it changes what the level lists
// mean. Enemy_AnimalArmature2 and 19 both use it, and a change here reaches both. Codes 2 and 3
// each fire two pairs, on ticks 30 and 60, with the wandering stopped until the end.
constexpr EnemyAttack kModel[] = {
    volley(kSawPair, true),
    routine(R::JuNode),
    burst(kSawSwing, 30, 60, true, true, true),
    burst(kSawSnake, 30, 60, true, true, true),
};

// --- Enemy_AnimalArmature1 ----------------------------------------------------------------------

constexpr EnemyShot kBigSawPair[] = {{P::Bullet21, -35, 49, 0, -2, 200, 0, kJu}, {P::Bullet21, 35, 49, 0, -2, -200, 0, kJu}};
constexpr EnemyShot kBigSawSwing[] = {{P::Bullet21, -35, 49, 0, -3, 200, -1, kJu}, {P::Bullet21, 35, 49, 0, -3, -200, 1, kJu}};
constexpr EnemyShot kBigSawSnake[] = {{P::Bullet22, -50, 49, 0, -2, 200, 0, kJu}, {P::Bullet22, 50, 49, 0, -2, -200, 0, kJu}};
// Code 0 fires three pairs, on ticks 20, 40 and 60, while the enemy keeps wandering. Codes 1 and 2
// stop it for two volleys and then let it wander again.
constexpr EnemyAttack kEnemy1Attacks[] = {
    burst(kBigSawPair, 20, 60, false, true, true),
    burst(kBigSawSwing, 30, 60, true, true, true),
    burst(kBigSawSnake, 30, 60, true, true, true),
};

// --- log throwers: Enemy_AnimalArmature3 and 5 --------------------------------------------------

constexpr EnemyShot kLogFast[] = {{P::Bullet3, 0, 80, 0, -5}};
constexpr EnemyShot kLogSlow[] = {{P::Bullet3, 0, 80, 0, -2}};
// The two log throwers differ in the speed of the log, -5 here against -2 below, and only this one
// plays its attack animation.
constexpr EnemyAttack kEnemy3Attacks[] = {volley(kLogFast, true)};
constexpr EnemyAttack kEnemy5Attacks[] = {volley(kLogSlow, false)};

// --- Enemy_AnimalArmature4 (also Enemy_AnimalArmature20) ----------------------------------------

constexpr EnemyShot kFanCurves[] = {{P::Bullet4, -70, 49, 0, -2}, {P::Bullet4, 70, 49, 0, -2}};
// The outer two shots mirror each other in x and in the sixth value, while the middle one has 0
// for both.
constexpr EnemyShot kFanTriple[] = {{P::Bullet2, -40, 49, 0, -4, -100, 0, kFan},
                                    {P::Bullet2, 40, 49, 0, -4, 100, 0, kFan},
                                    {P::Bullet2, 0, 49, 0, -4, 0, 0, kFan}};
constexpr EnemyShot kFanSnake[] = {{P::Bullet15, -70, 49, 0, -2, 0, 0, kFan}, {P::Bullet15, 70, 49, 0, -2, 0, 0, kFan}};
// The codes follow the layout of kModel, a volley, a node and two bursts, which is why
// Enemy_AnimalArmature4 can share kModelLists. The bursts fire on ticks 40 and 80, so the triple
// gives six shots in all.
constexpr EnemyAttack kEnemy4Attacks[] = {
    volley(kFanCurves, true),
    routine(R::FengShanNode),
    burst(kFanTriple, 40, 80, true, true, true),
    burst(kFanSnake, 40, 80, true, true, true),
};

// --- Enemy_AnimalArmature8, the turret ------------------------------------------------------------

constexpr EnemyShot kTurretPair[] = {{P::Bullet6, 18, 0, 0, -10}, {P::Bullet6, -18, 0, 0, -10}};
// Codes 1 and 2 are written out because burst() has no parameter for fromLocalPoints. Both follow
// the turret's rotation, and their starting points turn with it. Code 1 fires on every tenth tick
// from 10 to 70, seven pairs. Code 2 fires five times, on ticks 6 to 30, and lists no shots
// because the Wings routine makes its own.
constexpr EnemyAttack kEnemy8Attacks[] = {
    routine(R::Nothing),
    {.routine = R::Burst,
     .shots = kTurretPair,
     .period = 10,
     .first = 10,
     .last = 70,
     .end = 70,
     .aim = EnemyAim::Rotation,
     .fromLocalPoints = true},
    {.routine = R::Wings, .period = 6, .first = 6, .last = 30, .end = 30, .aim = EnemyAim::Rotation, .fromLocalPoints = true},
};

// --- Enemy_AnimalArmature9 -------------------------------------------------------------------------

constexpr EnemyShot kStone[] = {{P::Bullet20, 0, 10, 0, -6}};
constexpr EnemyShot kStonePair[] = {{P::Bullet20, -50, 10, 0, -6}, {P::Bullet20, 50, 10, 0, -6}};
// Levels 1 and 2 use code 0, the single stone, and levels 3 to 6 use code 1, the pair.
constexpr EnemyAttack kEnemy9Attacks[] = {volley(kStone, false), volley(kStonePair, false)};

// --- Enemy_AnimalArmature10 ------------------------------------------------------------------------

constexpr EnemyShot kDiverFan[] = {
    {P::Bullet8, -12, 96, -3, -8}, {P::Bullet8, -12, 96, 3, -8}, {P::Bullet8, 12, 96, -3, -8}, {P::Bullet8, 12, 96, 3, -8}};
constexpr EnemyShot kDiverSpinners[] = {{P::Bullet9, -74, 112, 0, -10}, {P::Bullet9, 74, 112, 0, -10}};
// Its list is 1, 2, 3, 0, so the Nothing entry is a real turn in which no shot is made. The fan
// fires on ticks 10 to 40, 16 shots in all, and the spinners on ticks 20 to 100, 10 shots. Neither
// burst stops the enemy.
constexpr EnemyAttack kEnemy10Attacks[] = {
    routine(R::Nothing),
    burst(kDiverFan, 10, 40, false, false, false),
    burst(kDiverSpinners, 20, 100, false, false, false),
    routine(R::Airdrops),
};

// --- fruit, boxes and barrels: Enemy_AnimalArmature12, 13, 14 --------------------------------------

constexpr EnemyShot kFruit[] = {{P::Bullet17, 0, 47, 0, -5, 0, 0, nullptr, 7}};
// The values are positional, so the zeros and the nullptr have to be written out to reach the last
// one. The outer shots lean by equal and opposite angles.
constexpr EnemyShot kFruitFan[] = {{P::Bullet17, -40, 47, 10, -7, 0, 0, nullptr, 7},
                                   {P::Bullet17, 0, 47, 0, -7, 0, 0, nullptr, 7},
                                   {P::Bullet17, 40, 47, -10, -7, 0, 0, nullptr, 7}};
constexpr EnemyShot kBoxes[] = {{P::Bullet18, -40, 47, 0, -4, 0, 0, nullptr, 7}, {P::Bullet18, 40, 47, 0, -4, 0, 0, nullptr, 7}};
constexpr EnemyShot kBarrels[] = {{P::Bullet19, -35, 47, 0, -3, 0, 0, nullptr, 7},
                                  {P::Bullet19, 35, 47, 0, -3, 0, 0, nullptr, 7}};
// Levels 1 and 2 throw the single fruit and levels 3 to 6 the group of three, chosen through
// fromLevel3 in the table.
constexpr EnemyAttack kEnemy12Attacks[] = {volley(kFruit, true), volley(kFruitFan, true)};
constexpr EnemyAttack kEnemy13Attacks[] = {volley(kBoxes, true)};
constexpr EnemyAttack kEnemy14Attacks[] = {volley(kBarrels, true)};

// --- the cars: Enemy_AnimalArmature15, 16, 17 ------------------------------------------------------

constexpr EnemyShot kCarCross[] = {
    {P::Bullet8, -30, 0, 10, -4}, {P::Bullet8, -30, 0, -10, -4}, {P::Bullet8, 30, 0, 10, -4}, {P::Bullet8, 30, 0, -10, -4}};
// Angle and speed are left out because this list is used only with spray(), which picks both at
// random.
constexpr EnemyShot kSprayPair[] = {{P::Bullet8, -50, 80}, {P::Bullet8, 54, 80}};
constexpr EnemyShot kSprayPair1[] = {{P::Bullet1, -50, 80}, {P::Bullet1, 54, 80}};
constexpr EnemyShot kCarPair[] = {{P::Bullet8, -54, 80, 0, -3}, {P::Bullet8, 54, 80, 0, -3}};
// Code 0 fires four shots on ticks 10 and 20, eight in all, and code 2 fires six pairs. Code 3
// makes nothing, but the lists of levels 5 and 6 include it, so it must stay in place.
constexpr EnemyAttack kEnemy15Attacks[] = {
    burst(kCarCross, 10, 20, true, true, true),
    spray(kSprayPair, true, true),
    burst(kCarPair, 10, 60, true, true, true),
    routine(R::Nothing),
};

// The angles are 0 because the attack is used with AtPlayer, which takes the direction from the
// player's position.
constexpr EnemyShot kAimed[] = {
    {P::Bullet8, -30, 0, 0, -10}, {P::Bullet8, 30, 0, 0, -10}, {P::Bullet8, -54, 80, 0, -10}, {P::Bullet8, 54, 80, 0, -10}};
// The angle has the same sign as x and grows with the distance from the middle: 10 at 30 and 15 at
// 54.
constexpr EnemyShot kSpread[] = {
    {P::Bullet8, -30, 0, -10, -5}, {P::Bullet8, 30, 0, 10, -5}, {P::Bullet8, -54, 80, -15, -5}, {P::Bullet8, 54, 80, 15, -5}};
// The aimed burst leaves the car wandering while it fires. The other two stop it first and restart
// the wandering when they end.
constexpr EnemyAttack kEnemy16Attacks[] = {
    burst(kAimed, 10, 20, false, false, false, EnemyAim::AtPlayer),
    burst(kSpread, 10, 20, true, true, false),
    spray(kSprayPair1, true, true),
};

// The size is given explicitly because it cannot be deduced from a braced list. Two points with
// twelve angles make 24 shots a volley. The array is a named constant so that the span in the
// attack below has something lasting to point to.
constexpr auto kCarRings = ring<2>({engine::Vec2{-50, 80}, engine::Vec2{50, 80}}, -10);
// Each of the two starting points sends one laser at 10 and one at -10, so the four make two
// crossing pairs.
constexpr EnemyShot kLasers[] = {{P::Bullet12, 54, 70, 10, -10},
                                 {P::Bullet12, -54, 70, -10, -10},
                                 {P::Bullet12, -54, 70, 10, -10},
                                 {P::Bullet12, 54, 70, -10, -10}};
constexpr EnemyShot kWeavePair[] = {{P::Bullet8, -50, 80, 0, -10}, {P::Bullet8, 50, 80, 0, -10}};
// The lasers are written out because their last volley and their end differ, which burst() cannot
// express: they fire once on tick 1 and the car stays stopped until tick 20. The weave fires
// twelve pairs, on the even ticks from 2 to 24. Codes 1 and 3 stop the wandering without
// restarting it, and code 2 does restart it.
constexpr EnemyAttack kEnemy17Attacks[] = {
    spray(kSprayPair1, false, false),
    burst(kCarRings, 10, 20, true, false, false),
    {.routine = R::Burst, .shots = kLasers, .stops = true, .resume = true, .period = 1, .first = 1, .last = 1, .end = 20},
    {.routine = R::Weave, .shots = kWeavePair, .stops = true, .period = 2, .first = 2, .last = 24, .end = 24},
};

// --- Enemy_AnimalArmature18 ------------------------------------------------------------------------

constexpr EnemyShot kBigSaws[] = {{P::Bullet7, -35, 49, 0, -2, 200, 0, kJu}, {P::Bullet7, 35, 49, 0, -2, -200, 0, kJu}};
// This kind has a single attack, so its lists may hold only code 0.
constexpr EnemyAttack kEnemy18Attacks[] = {volley(kBigSaws, true)};

// --- the planes ---------------------------------------------------------------------------------------

constexpr EnemyShot kPlaneFan[] = {{P::Bullet8, -88, 100, 10, -8}, {P::Bullet8, -88, 100, 5, -8}, {P::Bullet8, 88, 100, -10, -8},
                                   {P::Bullet8, 88, 100, -5, -8},  {P::Bullet8, -60, 78, 10, -8}, {P::Bullet8, -60, 78, 5, -8},
                                   {P::Bullet8, 60, 78, -10, -8},  {P::Bullet8, 60, 78, -5, -8}};
constexpr EnemyShot kPlaneSplay[] = {
    {P::Bullet8, -88, 100, -5, -8}, {P::Bullet8, 88, 100, 5, -8}, {P::Bullet8, -60, 78, -5, -8}, {P::Bullet8, 60, 78, 5, -8}};
constexpr auto kPlaneRing = ring<1>({engine::Vec2{0, 78}}, -10);
// No entry sets stops, so firing does not interrupt the plane's flight. The fan fires five times
// for 40 shots, the splay three times for 12 and the ring three times for 36.
constexpr EnemyAttack kPlane1Attacks[] = {
    burst(kPlaneFan, 10, 50, false, false, false),
    burst(kPlaneSplay, 10, 30, false, false, false),
    burst(kPlaneRing, 10, 30, false, false, false),
};
constexpr EnemyShot kPlaneTriple[] = {{P::Bullet8, 0, 20, 0, -5}, {P::Bullet8, 0, 20, 30, -5}, {P::Bullet8, 0, 20, -30, -5}};
constexpr EnemyAttack kPlane4Attack = burst(kPlaneTriple, 10, 30, false, false, false);
// The same attack fills all three places because this plane uses the list 0, 1, 2, and each of
// those codes needs an entry. Whichever code comes up gives three volleys of three shots.
constexpr EnemyAttack kPlane4Attacks[] = {kPlane4Attack, kPlane4Attack, kPlane4Attack};

// Short names for the table below, where each row must stay in the order of EnemyKindIndex because
// the enum values are its indices. Entries used by only one or two kinds are written in full
// there. Straight rows have side speed 0, and Side rows have 2 or 3.
constexpr auto E = EnemyEntry::Straight;
constexpr auto S = EnemyEntry::Side;
constexpr auto H1 = EnemyHpScale::Enemy;
// In the table this goes together with arrival 1, hit point row 3 and level row 1, the mid-boss
// values, so a new mid-boss row should set all four. The interval columns work as in
// Enemy_AnimalArmature3, where 100, 50, 3 means 100 frames on levels 1 and 2 and 50 from level 3.
// Where the last number is 1, the second interval applies on all levels.
constexpr auto H2 = EnemyHpScale::Enemy2;

} // namespace

// clang-format off
const std::array<EnemyKind, kEnemyKindCount> kEnemyKinds = {{
    // name, armature, outline, arrival, hp row, multiplier, level row, width, interval (later from level), entry (side v, vy, scale), lists, attacks
    {"Enemy_AnimalArmature1", "ZQV_Enemy_AnimalArmature2", "dianjuche_1", 1, 3, H2, 1, 150, 200, 200, 1, E, 0, -6, 1.5f, every(k012), kEnemy1Attacks},
    {"Enemy_AnimalArmature2", "ZQV_Enemy_AnimalArmature2", "dianjuche_1", 0, 1, H1, 0, 120, 200, 200, 1, S, 3, -6, 1, kModelLists, kModel},
    {"Enemy_AnimalArmature3", "ZQV_Enemy_AnimalArmature9", "yunshu_1", 0, 0, H1, 0, 100, 100, 50, 3, E, 0, -5, 1, every(kOnly0), kEnemy3Attacks},
    {"Enemy_AnimalArmature4", "ZQV_Enemy_AnimalArmature4", "shougeji_1", 0, 1, H1, 0, 130, 200, 200, 1, S, 2, -4, 1, kModelLists, kEnemy4Attacks},
    {"Enemy_AnimalArmature5", "ZQV_Enemy_AnimalArmature9", "yunshu_1", 0, 0, H1, 0, 100, 100, 100, 1, EnemyEntry::Jump, 0, -1, 1, every(kOnly0), kEnemy5Attacks},
    {"Enemy_AnimalArmature8", "ZQV_Enemy_AnimalArmature7", "saoraoji_1", 1, 3, H2, 1, 100, 100, 100, 1, EnemyEntry::Turret, 0, -2, 1, every(k11112), kEnemy8Attacks},
    {"Enemy_AnimalArmature9", "ZQV_Enemy_AnimalArmature8", "lakuangche_1", 0, 0, H1, 0, 100, 100, 100, 1, E, 0, -2, 1, fromLevel3(kOnly0, kOnly1), kEnemy9Attacks},
    {"Enemy_AnimalArmature10", "ZQV_Enemy_AnimalArmature10", "xiaoboss_3_1", 1, 3, H2, 1, 158, 100, 100, 1, EnemyEntry::Dive, 0, 0, 1, every(k1230), kEnemy10Attacks},
    {"Enemy_AnimalArmature12", "ZQV_Enemy_AnimalArmature1", "shuiguoche_1", 0, 0, H1, 0, 100, 100, 100, 1, E, 0, -5, 1, fromLevel3(kOnly0, kOnly1), kEnemy12Attacks},
    {"Enemy_AnimalArmature13", "ZQV_Enemy_AnimalArmature3", "box_che_1", 0, 0, H1, 0, 100, 100, 100, 1, E, 0, -5, 1.2f, every(kOnly0), kEnemy13Attacks},
    {"Enemy_AnimalArmature14", "ZQV_Enemy_AnimalArmature12", "youguanche_1", 0, 0, H1, 0, 100, 50, 50, 1, E, 0, -5, 1, every(kOnly0), kEnemy14Attacks},
    {"Enemy_AnimalArmature15", "ZQV_Enemy_AnimalArmature13", "yellowCar_01", 0, 1, H1, 0, 120, 100, 200, 4, S, 3, -6, 1, {kOnly0, k12, k01, k02, k123, k1230}, kEnemy15Attacks},
    {"Enemy_AnimalArmature16", "ZQV_Enemy_AnimalArmature14", "greenCar_01", 0, 1, H1, 0, 120, 100, 200, 4, S, 3, -6, 1, every(k012), kEnemy16Attacks},
    {"Enemy_AnimalArmature17", "ZQV_Enemy_AnimalArmature15", "blueCar_01", 0, 1, H1, 0, 120, 200, 200, 1, S, 3, -6, 1, every(k0123), kEnemy17Attacks},
    {"Enemy_AnimalArmature18", "ZQV_Enemy_AnimalArmature16", "chache_1", 1, 3, H2, 1, 150, 200, 200, 1, E, 0, -6, 1.5f, every(kOnly0), kEnemy18Attacks},
    {"Enemy_AnimalArmature19", "ZQV_Enemy_AnimalArmature16", "chache_1", 0, 1, H1, 0, 120, 200, 200, 1, EnemyEntry::DropIn, 0, 0, 1, {kOnly0, k12, k231, k13, k123, k1230}, kModel},
    {"Enemy_AnimalArmature20", "ZQV_Enemy_AnimalArmature4", "shougeji_1", 1, 3, H2, 1, 130, 200, 200, 1, S, 3, -2, 1.5f, {kOnly0, k123, k23, k13, k0123, k1230}, kEnemy4Attacks},
    {"ZQV_Enemy_PlaneArmature1", "ZQV_Enemy_PlaneArmature1", "enemy_plane_1_1", 0, 2, H1, 0, 100, 150, 150, 1, EnemyEntry::Plane, 0, -3.5f, 1, every(k012), kPlane1Attacks},
    {"ZQV_Enemy_PlaneArmature4", "ZQV_Enemy_PlaneArmature4", "enemy_plane_4_1", 0, 2, H1, 0, 100, 150, 150, 1, EnemyEntry::Plane, 0, -3.5f, 1, every(k012), kPlane4Attacks},
}};
// clang-format on

const std::array<engine::Vec2, 12> kAirdropFormation = {{{161, 647},
                                                         {211, 597},
                                                         {261, 547},
                                                         {311, 497},
                                                         {361, 447},
                                                         {411, 397},
                                                         {361, 347},
                                                         {311, 297},
                                                         {261, 247},
                                                         {211, 197},
                                                         {161, 147},
                                                         {111, 97}}};
