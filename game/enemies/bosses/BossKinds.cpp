// The bosses' rows: constants, routines and attack cycles.
#include "enemies/bosses/BossKinds.h"

namespace {

using P = EnemyProjectile;
using K = BossRoutineKind;

// The numbers run first, period, last, end. Volleys fall on `first` and every `period` ticks up to
// `last`, and the routine closes on the first tick above `end`: 10, 10, 60, 60 fires six times, at
// 10 to 60, and closes on tick 61. The span does not own its shots, so they must live as long as
// the row, as the arrays here do.
constexpr EnemyAttack ticks(std::span<const EnemyShot> shots, int first, int period, int last, int end,
                            EnemyAim aim = EnemyAim::Fixed) {
    return {
        .routine = EnemyRoutine::Burst, .shots = shots, .period = period, .first = first, .last = last, .end = end, .aim = aim};
}
constexpr EnemyAttack animated(EnemyAttack a) {
    a.animates = true;
    return a;
}
/// Stops the boss's actions at tick 1 and, with `wanders`, restarts the wandering at the end.
constexpr EnemyAttack halting(EnemyAttack a, bool wanders) {
    a.stops = true;
    // Without `wanders` the boss stands still after the routine until a later cycle step or
    // callBack sets it moving.
    a.resume = wanders;
    return a;
}
/// The spray: ticks 2 to 19, a random angle per volley and a random speed per shot; ends at 21.
constexpr EnemyAttack spray(std::span<const EnemyShot> shots) {
    // Eighteen volleys in all. fireSpray draws angle and speed itself, so the shot rows used with
    // it give only the bullet and its muzzle.
    return ticks(shots, 2, 1, 19, 20, EnemyAim::Spray);
}

// --- Boss 1 ----------------------------------------------------------------------------------------

constexpr EnemyShot kJuSway[] = {{P::Bullet2, -35, 49, 0, -3, 150, 0, "ju.png"},
                                 {P::Bullet2, 35, 49, 0, -3, -150, 0, "ju.png"},
                                 {P::Bullet2, -85, 49, 0, -3, -150, 0, "ju.png"},
                                 {P::Bullet2, 85, 49, 0, -3, 150, 0, "ju.png"}};
constexpr EnemyShot kJuPair[] = {{P::Bullet2, -85, 49, -5, -6, 0, 0, "ju.png"}, {P::Bullet2, 85, 49, 5, -6, 0, 0, "ju.png"}};
constexpr EnemyShot kHatchSpray[] = {{P::Bullet5, -70, 70}, {P::Bullet5, 70, 70}};
// Cycles name these rows counting from 1. Row 1 fires once, at tick 30, and row 2 at 30 and 60.
// Row 3 carries no ticks because startRoutine hands Missiles to specialRoutine. Row 4 fires on
// every even tick from 2 to 30, fifteen volleys.
constexpr BossRoutine kBoss1Routines[] = {
    {K::Shots, animated(ticks(kJuSway, 30, 30, 30, 30))},
    {K::Shots, animated(ticks(kJuPair, 30, 30, 60, 60))},
    {K::Missiles},
    {K::Shots, ticks(kHatchSpray, 2, 2, 30, 30, EnemyAim::Spray), "attack_2"},
};
// The steps alternate, one each time the attack clock comes due. The phase change sets attackIndex
// back to 0, so the second cycle opens with routine 3.
constexpr BossCycleStep kBoss1Before[] = {{1}, {2}};
constexpr BossCycleStep kBoss1After[] = {{3}, {4}};

// --- Boss 3 ----------------------------------------------------------------------------------------

constexpr EnemyShot kBoss3Lasers[] = {{P::Bullet12, 88, 108, 10, -10},
                                      {P::Bullet12, -88, 108, 10, -10},
                                      {P::Bullet12, 88, 108, -10, -10},
                                      {P::Bullet12, -88, 108, -10, -10}};
// Each of the two muzzles fires a pair that spreads 3 to either side.
constexpr EnemyShot kBoss3Curves[] = {{P::Bullet23, -88, 108, -3, -10},
                                      {P::Bullet23, -88, 108, 3, -10},
                                      {P::Bullet23, 88, 108, -3, -10},
                                      {P::Bullet23, 88, 108, 3, -10}};
// The angle 0 is replaced by one aimed from each muzzle while the scene has a character; the speed
// -15 is still used.
constexpr EnemyShot kBoss3Aimed[] = {{P::Bullet8, -60, 252, 0, -15}, {P::Bullet8, 86, 225, 0, -15}};
// The fan in row 4 needs no shots, since fireFan places them. Its volleys at 7, 14, 21 and 28
// match the four rows that fanRows starts with, so the last volley is a single bullet. Changing
// the ticks means checking that count too.
constexpr BossRoutine kBoss3Routines[] = {
    {K::Shots,
     [] {
         // Volleys at 49 and 98, closing on tick 100. The row does not stop the boss itself: the
         // cycle step that uses it does, and `resume` sets the boss wandering again afterwards.
         EnemyAttack a = ticks(kBoss3Lasers, 49, 49, 98, 99);
         a.resume = true;
         return a;
     }()},
    {K::Shots, ticks(kBoss3Curves, 10, 10, 20, 20), nullptr, true},
    {K::Shots, ticks(kBoss3Aimed, 5, 5, 40, 40, EnemyAim::AtPlayer), nullptr, true},
    {K::Fan, ticks({}, 7, 7, 28, 29), nullptr, true},
};
constexpr BossCycleStep kBoss3Before[] = {{2}, {3}, {4}};
// The `true` stops the boss before the lasers. It depends on routine 1 having `resume`; without
// that the boss would stay put through the following steps.
constexpr BossCycleStep kBoss3After[] = {{1, true}, {2}, {3}};

// --- Boss 4 ----------------------------------------------------------------------------------------

constexpr EnemyShot kBoss4Lasers[] = {{P::Bullet12, 75, 70, 0, -15},
                                      {P::Bullet12, 100, 70, 0, -15},
                                      {P::Bullet12, -75, 70, 0, -15},
                                      {P::Bullet12, -100, 70, 0, -15}};
constexpr EnemyShot kWideCurves[] = {{P::Bullet23, -110, 122}, {P::Bullet23, 110, 122}};
// Bosses 4 and 5 share these guns, so a change here alters both.
constexpr EnemyShot kFiveGuns[] = {{P::Bullet8, -100, 50, 0, -8},
                                   {P::Bullet8, -80, 50, 0, -8},
                                   {P::Bullet8, 0, 0, 0, -8},
                                   {P::Bullet8, 100, 50, 0, -8},
                                   {P::Bullet8, 80, 50, 0, -8}};
constexpr EnemyShot kTwinFlames[] = {{P::Bullet10, -20, 0, 0, -10}, {P::Bullet10, 20, 0, 0, -10}};
// Row 1 fires on the tick that stops the boss, holds it in place through tick 40 and lets it
// wander again on tick 41. The other rows leave the wandering alone, so their muzzles move with
// the boss between volleys.
constexpr BossRoutine kBoss4Routines[] = {
    {K::Shots, halting(ticks(kBoss4Lasers, 1, 1, 1, 40), true)},
    {K::Shots, spray(kWideCurves)},
    {K::Shots, ticks(kFiveGuns, 10, 10, 60, 60)},
    {K::Shots, ticks(kTwinFlames, 10, 10, 80, 80)},
};
constexpr BossCycleStep kBoss4Before[] = {{1}, {2}, {4}};
constexpr BossCycleStep kBoss4After[] = {{2}, {3}, {1}};

// --- Boss 5 ----------------------------------------------------------------------------------------

constexpr EnemyShot kNarrowCurves[] = {{P::Bullet23, -70, 80}, {P::Bullet23, 70, 80}};
// The chevron fires at 6, 12, 18, 24 and 30. wingCount starts at 5 and grows after each volley, so
// the five volleys use 5 to 9.
constexpr BossRoutine kBoss5Routines[] = {
    {K::Shots, spray(kNarrowCurves)},
    {K::Shots, ticks(kFiveGuns, 10, 10, 60, 60)},
    {K::Wings, ticks({}, 6, 6, 30, 30)},
};
// There is no second cycle because this boss's row has changesPhase false, which keeps checkPhase
// from switching to the empty one.
constexpr BossCycleStep kBoss5Before[] = {{1}, {2}, {3}};

// --- Boss 6 ----------------------------------------------------------------------------------------

constexpr EnemyShot kSplitPair[] = {
    {P::Bullet8, -12, 96, -3, -8}, {P::Bullet8, -12, 96, 3, -8}, {P::Bullet8, 12, 96, -3, -8}, {P::Bullet8, 12, 96, 3, -8}};
constexpr EnemyShot kHighPair[] = {{P::Bullet8, -5, 190, 0, -8}, {P::Bullet8, 5, 190, 0, -8}};
constexpr EnemyShot kLowVee[] = {{P::Bullet8, -50, 30, -5, -8}, {P::Bullet8, 50, 30, 5, -8}};
constexpr EnemyShot kBoss6Lasers[] = {{P::Bullet12, 65, 65, 10, -10},
                                      {P::Bullet12, -65, 65, -10, -10},
                                      {P::Bullet12, -65, 65, 10, -10},
                                      {P::Bullet12, 65, 65, -10, -10}};
// Row 5 has end 0: routineTick fires before it tests the end, so tick 1 both launches the lasers
// and closes the routine. It does not resume wandering, so the boss stands until the next cycle
// step.
constexpr BossRoutine kBoss6Routines[] = {
    {K::Shots, spray(kNarrowCurves)},
    {K::Shots, ticks(kSplitPair, 10, 10, 40, 40)},
    {K::Shots, ticks(kHighPair, 10, 10, 80, 80)},
    {K::Shots, ticks(kLowVee, 5, 5, 40, 40)},
    {K::Shots, halting(ticks(kBoss6Lasers, 1, 1, 1, 0), false)},
};
// Routine 5 leaves the boss standing, and the third field of the next step sets it wandering again
// one interval (100 frames) later. The two steps belong together; moving one without the other
// changes how long the boss stands still.
constexpr BossCycleStep kBoss6Before[] = {{5}, {1, false, true}, {4}};
// The same pairing as before the phase change, with routine 2 as the step that restarts the
// wandering.
constexpr BossCycleStep kBoss6After[] = {{5}, {2, false, true}, {3}};

} // namespace

// number, name, armature, outline, hp addend, descent, interval, reward, first movement,
// starts at once, changes phase, phase movement, phase outline, speed factor, muzzle shift,
// holds buttons, speak ticks, routines, cycles.
const std::array<BossKind, 6> kBossKinds = {{
    {1,    "Boss_Armature1", "ZQV_Boos_Armature1", "boss_1", 500, 2,     200, 2000,           nullptr,      false,
     true, "run_2",          "boss_1_13",          1,        0,   false, 180, kBoss1Routines, kBoss1Before, kBoss1After},
    {2,
     "Boss_Armature2",
     "ZQV_Boos_Armature2",
     "boss_heiguoxia_3",
     0,
     0,
     200,
     2000,
     "standby",
     false,
     true,
     "run",
     nullptr,
     1,
     0,
     false,
     0,
     {},
     {},
     {}},
    {3,    "Boss_Armature3", "ZQV_Boos_Armature3", "boss_6_1", 0,  2,    200, 3000,           nullptr,      true,
     true, "walk",           "boss_6_9",           2,          50, true, 0,   kBoss3Routines, kBoss3Before, kBoss3After},
    {4,
     "Boss_Armature4",
     "ZQV_Boos_Armature4",
     "boss_feiji_2_2",
     0,
     2,
     300,
     2000,
     nullptr,
     false,
     true,
     "run2",
     nullptr,
     1,
     0,
     true,
     0,
     kBoss4Routines,
     kBoss4Before,
     kBoss4After},
    {5,
     "Boss_Armature5",
     "ZQV_Boos_Armature5",
     "boss_motuo_3_1",
     0,
     2,
     300,
     2000,
     nullptr,
     true,
     false,
     nullptr,
     nullptr,
     1,
     0,
     true,
     0,
     kBoss5Routines,
     kBoss5Before,
     {}},
    {6, "Boss_Armature6", "ZQV_Boos_Armature6", "boss_car_4_1", 0, 2, 100, 2000, "run", false, true, "run2", nullptr, 1, 0, true,
     0, kBoss6Routines,   kBoss6Before,         kBoss6After},
}};

const BossKind& bossKind(int number) {
    // Numbers outside the table are clamped: 0 gives the first row and 9 the sixth.
    // Boss_Armature::create returns null for such numbers instead.
    return kBossKinds[size_t(number < 1 ? 0 : number > 6 ? 5 : number - 1)];
}
