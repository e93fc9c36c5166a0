// The enemy base and the regular roster: bands of the wandering, the attack clock and the
// per-level lists, burst routines by their ticks, the weave, the aim angle, entries, damage,
// death and the wave counters.
#include "game/field/BattleFixture.h"

#include "base/WeakPtr.h"
#include "cache/TextureCache.h"
#include "enemies/EnemyRoster.h"
#include "enemies/Enemy_AnimalArmature.h"
#include "enemies/projectiles/EnemyBullet.h"
#include "field/EnemyExplode.h"
#include "player/MainRole_Armature.h"
#include "scene/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <vector>

using namespace engine;
using gametest::BattleTest;

namespace {

// Puts enemies on a battle's field and checks how they enter, wander, attack, take damage and die,
// mostly by stepping frames and reading their public fields. The usual path is to start a battle
// with a fixed random seed, spawn an enemy, wait until it reaches the attacking state, and then
// run a single routine or hit it directly. Shots are counted by comparing the scene's two
// projectile lists with those already seen. Tables of cases cover the wandering bands, attack
// lists, bursts and aim, and the closing tests go through the whole roster.
class EnemyTest : public BattleTest {
protected:
    // The seed is set after the battle is built, so later draws from the drand48 family start from
    // the same state however many the setup used.
    MainScene* start(int level, int character = 1) {
        MainScene* scene = battle(level, character);
        srand48(4242);
        return scene;
    }
    /// Steps until `done` holds, at most `frames` frames; the frames stepped.
    static int stepUntil(const std::function<bool()>& done, int frames) {
        // The condition is tested before each step, so 0 means it already held.
        for (int n = 0; n < frames; ++n) {
            if (done()) return n;
            step(1);
        }
        // One more test after the last step, so success on exactly the last frame still counts. A
        // timeout gives -1, which is why callers compare the result with a lower bound and do not
        // treat it as a bool.
        return done() ? frames : -1;
    }
    // Null when the scene makes no such enemy or one of another type. The pointer handed over is
    // to this function's own copy of the position, so it is good only during the call.
    static Enemy_AnimalArmature* spawn(MainScene* scene, const char* name, Vec2 at) {
        return dynamic_cast<Enemy_AnimalArmature*>(scene->spawnEnemy(name, &at));
    }
    /// Spawns and steps until the enemy attacks.
    static Enemy_AnimalArmature* arrived(MainScene* scene, const char* name, Vec2 at) {
        // A failure here is recorded without stopping the test, and the result can be null or an
        // enemy that never reached its attack, so callers still assert the pointer.
        Enemy_AnimalArmature* enemy = spawn(scene, name, at);
        EXPECT_TRUE(enemy);
        if (enemy) {
            EXPECT_GE(stepUntil([&] { return enemy->state == ENEMY_ATTACK; }, 900), 0) << name;
        }
        return enemy;
    }
    static size_t shots(MainScene* scene) { return scene->enemyBulletList.size() + scene->enemyLaserBulletList.size(); }
    /// Projectiles of both lists not seen before (watched weakly, so a reused address is new).
    static int newShots(MainScene* scene, std::vector<WeakPtr<Node>>& seen) {
        // The first call with an empty seen list counts everything already on the field. Tests
        // that want only later shots make one call first and ignore its result.
        int fresh = 0;
        auto look = [&](Node* node) {
            for (const WeakPtr<Node>& known : seen)
                if (known.is(node)) return;
            // Reached only after the search loop has finished; growing the vector inside the loop
            // would invalidate its iterators.
            seen.emplace_back(node);
            ++fresh;
        };
        for (Node* node : scene->enemyBulletList) look(node);
        for (Node* node : scene->enemyLaserBulletList) look(node);
        return fresh;
    }
};

// --- wandering --------------------------------------------------------------------------------------

struct BandCase {
    float spawnX;
    float low, high; // where the wandering may take a width-120 enemy
    bool crossesMiddle;
};

class WanderingBands : public EnemyTest, public ::testing::WithParamInterface<BandCase> {};

// The middle, x 240, is a case of its own. One point to the left keeps the enemy between 110 and
// 179, one to the right between 300 and 369, and exactly 240 opens the range from 110 to 369.
TEST_P(WanderingBands, TheSpawnSideChoosesTheBand) {
    const BandCase& c = GetParam();
    MainScene* scene = start(1);
    Enemy_AnimalArmature* enemy = arrived(scene, "Enemy_AnimalArmature2", {c.spawnX, 500});
    ASSERT_TRUE(enemy);
    step(120); // the first leg from where the entry ended
    // Beyond any screen position, so the first sample replaces both.
    float low = 1e9f, high = -1e9f;
    for (int n = 0; n < 3000; ++n) {
        step(1);
        low = std::min(low, enemy->getPositionX());
        high = std::max(high, enemy->getPositionX());
        // Wandering is purely horizontal, so the height must equal the stop height exactly on
        // every frame.
        ASSERT_EQ(enemy->getPositionY(), 500);
    }
    EXPECT_GE(low, c.low);
    EXPECT_LE(high, c.high);
    // True only if both sides were visited. The left band ends at 179 and the right one starts at
    // 300, so neither can meet both conditions; the middle spawn has to within the 3000 frames.
    EXPECT_EQ(low < 200 && high > 280, c.crossesMiddle);
}

void PrintTo(const BandCase& c, std::ostream* os) {
    *os << "spawned at x " << c.spawnX << ", wanders " << c.low << " to " << c.high;
}

INSTANTIATE_TEST_SUITE_P(Enemy, WanderingBands,
                         ::testing::Values(BandCase{239, 110, 179, false}, BandCase{240, 110, 369, true},
                                           BandCase{241, 300, 369, false}),
                         [](const auto& p) { return "SpawnX" + std::to_string(int(p.param.spawnX)); });

// --- the attack clock ---------------------------------------------------------------------------

TEST_F(EnemyTest, FirstAttackOnTheFirstAttackingFrameThenEveryIntervalPlusOne) {
    MainScene* scene = start(1);
    Enemy_AnimalArmature* enemy = spawn(scene, "Enemy_AnimalArmature3", {240, 500});
    ASSERT_TRUE(enemy);
    // With an interval of 100 the volleys come 101 frames apart: 100 frames bring the counter up
    // to the interval and the next one fires.
    ASSERT_EQ(enemy->attackInterval, 100);
    std::vector<int> volleys;
    int firstAttackingFrame = -1;
    std::vector<WeakPtr<Node>> seen;
    for (int frame = 0; frame < 600; ++frame) {
        // Read before the step, because the step itself may switch the state. The first attacking
        // frame is thus the first that begins in the attacking state.
        bool attacking = enemy->state == ENEMY_ATTACK;
        step(1);
        if (attacking && firstAttackingFrame < 0) firstAttackingFrame = frame;
        if (newShots(scene, seen) > 0) volleys.push_back(frame);
    }
    // Must stop the test when it fails, as the next line reads the first element. Four volleys
    // give three gaps to compare.
    ASSERT_GE(volleys.size(), 4u);
    EXPECT_EQ(volleys[0], firstAttackingFrame);
    for (size_t n = 1; n < volleys.size(); ++n) EXPECT_EQ(volleys[n] - volleys[n - 1], 101);
}

struct ListCase {
    const char* name;
    int level;
    std::vector<int> codes; // two rounds of the list
};

class AttackLists : public EnemyTest, public ::testing::WithParamInterface<ListCase> {};

// The enemy has only been spawned and is still on its way in. That does not matter, since the
// attack clock is called by hand and no frames are stepped.
TEST_P(AttackLists, TheClockCyclesTheLevelsListInOrder) {
    const ListCase& c = GetParam();
    MainScene* scene = start(c.level);
    Enemy_AnimalArmature* enemy = spawn(scene, c.name, {240, 500});
    ASSERT_TRUE(enemy);
    std::vector<int> made;
    for (size_t n = 0; n < c.codes.size(); ++n) {
        // Fills the counter up to the interval, so the very next call attacks instead of waiting
        // the interval out.
        enemy->attackCounter = enemy->attackInterval;
        enemy->attack(0);
        made.push_back(enemy->lastAttackCode);
    }
    EXPECT_EQ(made, c.codes);
}

void PrintTo(const ListCase& c, std::ostream* os) {
    *os << c.name << " level " << c.level;
}

// The same class can have another list on another level: Enemy_AnimalArmature9 uses code 0 on
// level 2 and code 1 on level 3. Several rows stop one entry into the second round, as in 0, 1, 2,
// 3, 0, which is enough to show the wrap to the start.
INSTANTIATE_TEST_SUITE_P(Enemy, AttackLists,
                         ::testing::Values(ListCase{"Enemy_AnimalArmature2", 1, {0, 0}},
                                           ListCase{"Enemy_AnimalArmature2", 6, {1, 2, 3, 0, 1, 2, 3, 0}},
                                           ListCase{"Enemy_AnimalArmature15", 3, {0, 1, 0, 1}},
                                           ListCase{"Enemy_AnimalArmature19", 3, {2, 3, 1, 2, 3, 1}},
                                           ListCase{"Enemy_AnimalArmature20", 5, {0, 1, 2, 3, 0}},
                                           ListCase{"Enemy_AnimalArmature8", 4, {1, 1, 1, 1, 2, 1}},
                                           ListCase{"Enemy_AnimalArmature9", 2, {0, 0}},
                                           ListCase{"Enemy_AnimalArmature9", 3, {1, 1}},
                                           ListCase{"ZQV_Enemy_PlaneArmature1", 4, {0, 1, 2, 0}}),
                         [](const auto& p) { return std::string(p.param.name) + "_level" + std::to_string(p.param.level); });

// --- burst routines -------------------------------------------------------------------------------

struct BurstCase {
    const char* label;
    const char* name;
    int level;
    int code;
    std::vector<std::pair<int, int>> volleys; // tick, projectiles fired
    // The last tick the routine counts, which can lie after the last volley: the spray fires up to
    // tick 19 and ends at 20.
    int end;
    // Whether the enemy has running actions one frame after the end, either because the routine
    // restarted the wandering or because it never stopped it.
    bool wandersAfter;
};

class BurstRoutines : public EnemyTest, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(BurstRoutines, FireOnTheirTicksAndEndAfterTheLast) {
    const BurstCase& c = GetParam();
    MainScene* scene = start(c.level);
    Enemy_AnimalArmature* enemy = arrived(scene, c.name, {240, 500});
    ASSERT_TRUE(enemy);
    enemy->unschedule(&Enemy_BossArmature::attack); // only the routine under test fires
    step(1);
    std::vector<WeakPtr<Node>> seen;
    // Marks the shots already in flight as seen, so only those of the routine are counted below.
    newShots(scene, seen);
    enemy->startAttack(c.code);
    std::vector<std::pair<int, int>> fired;
    for (int tick = 1; tick <= c.end; ++tick) {
        step(1);
        // Ticks count from 1: the first step after startAttack already runs tick 1. If the two
        // drifted apart every later entry would be off, so the test stops here.
        ASSERT_EQ(enemy->burstTick, tick) << c.label;
        // Ticks without shots leave no entry, which lets the whole record be compared with the
        // table in one go.
        if (int fresh = newShots(scene, seen)) fired.emplace_back(tick, fresh);
    }
    EXPECT_EQ(fired, c.volleys);
    EXPECT_EQ(enemy->burstCode, c.code);
    // The routine closes on the frame after its last tick: the tick returns to 0 and the code to
    // -1, and nothing more is fired.
    step(1);
    EXPECT_EQ(enemy->burstTick, 0);
    EXPECT_EQ(enemy->burstCode, -1);
    EXPECT_EQ(newShots(scene, seen), 0);
    EXPECT_EQ(enemy->getNumberOfRunningActions() > 0, c.wandersAfter);
}

// The last tick is included when the period lands on it: every(10, 30, 10, 3) gives three
// projectiles on each of ticks 10, 20 and 30.
std::vector<std::pair<int, int>> every(int first, int last, int period, int count) {
    std::vector<std::pair<int, int>> out;
    for (int t = first; t <= last; t += period) out.emplace_back(t, count);
    return out;
}

void PrintTo(const BurstCase& c, std::ostream* os) {
    *os << c.label << " (" << c.name << " level " << c.level << ")";
}

INSTANTIATE_TEST_SUITE_P(
    Enemy, BurstRoutines,
    ::testing::Values(
        // two saws at ticks 30 and 60; it stopped the wandering and restarts it
        BurstCase{"ModelSwing", "Enemy_AnimalArmature2", 3, 2, {{30, 2}, {60, 2}}, 60, true},
        // the spray: a pair on every tick from 2 to 19
        BurstCase{"Spray", "Enemy_AnimalArmature15", 2, 1, every(2, 19, 1, 2), 20, true},
        // rings of 24, no resume
        BurstCase{"Rings", "Enemy_AnimalArmature17", 5, 1, {{10, 24}, {20, 24}}, 20, false},
        // four laser bolts on the first tick only
        BurstCase{"Lasers", "Enemy_AnimalArmature17", 5, 2, {{1, 4}}, 20, true},
        // the weave: a pair on every even tick, no resume
        BurstCase{"Weave", "Enemy_AnimalArmature17", 5, 3, every(2, 24, 2, 2), 24, false},
        // the turret's wings widen: 14, 14, 18, 18, 22 bullets
        BurstCase{"Wings", "Enemy_AnimalArmature8", 4, 2, {{6, 14}, {12, 14}, {18, 18}, {24, 18}, {30, 22}}, 30, false},
        // while wandering: the planes go on wandering through and after the burst
        BurstCase{"PlaneTriple", "ZQV_Enemy_PlaneArmature4", 4, 0, every(10, 30, 10, 3), 30, true},
        BurstCase{"DiverSpinners", "Enemy_AnimalArmature10", 5, 2, every(20, 100, 20, 2), 100, true}),
    [](const auto& p) { return std::string(p.param.label); });

TEST_F(EnemyTest, Enemy17WeavesItsPairsSideToSide) {
    MainScene* scene = start(5);
    Enemy_AnimalArmature* enemy = arrived(scene, "Enemy_AnimalArmature17", {240, 500});
    ASSERT_TRUE(enemy);
    enemy->unschedule(&Enemy_BossArmature::attack);
    step(1);
    enemy->startAttack(3);
    std::vector<int> offsets;
    size_t before = scene->enemyBulletList.size();
    // 24 ticks and the closing frame. Pairs come on the even ticks, which makes 12 offsets.
    for (int tick = 1; tick <= 25; ++tick) {
        step(1);
        if (scene->enemyBulletList.size() == before + 2) {
            // New bullets are added at the end of the list, so the pair sits at the old size and
            // the place after it.
            float left = scene->enemyBulletList[before]->getPositionX() - enemy->getPositionX();
            float right = scene->enemyBulletList[before + 1]->getPositionX() - enemy->getPositionX();
            EXPECT_FLOAT_EQ(right - left, 100);
            // The pair is 100 wide around a centre that shifts by 10 points a step. A left bullet
            // at -60 gives (-60 + 50) / 10 = -1. Rounding absorbs float error, where a plain cast
            // would cut 0.999 down to 0.
            offsets.push_back(int(std::lround((left + 50) / 10)));
        }
        before = scene->enemyBulletList.size();
    }
    EXPECT_EQ(offsets, (std::vector<int>{-1, 0, 1, 2, 1, 0, -1, -2, -1, 0, 1, 2}));
    // The last pair was at 2, so -2 with a step of 1 is a reset, not the next position. The offset
    // moves before the pair is fired, which is why each burst begins at -1.
    EXPECT_EQ(enemy->weaveOffset, -2);
    EXPECT_EQ(enemy->weaveStep, 1);
}

TEST_F(EnemyTest, ThrowersFireOneOrTwoStreamsByLevel) {
    // The level chooses the attack code, 0 on level 2 and 1 on level 3, and the code decides the
    // number of streams.
    for (auto [level, streams] : {std::pair{2, 1u}, std::pair{3, 2u}}) {
        MainScene* scene = start(level);
        Enemy_AnimalArmature* enemy = arrived(scene, "Enemy_AnimalArmature9", {240, 500});
        ASSERT_TRUE(enemy);
        // One frame is enough, because the first attack comes on the first attacking frame.
        step(1);
        size_t projectiles = 0;
        for (const EnemyBullet* bullet : scene->enemyBulletList)
            if (std::string(bullet->className()) == "EnemyBullet20") ++projectiles;
        EXPECT_EQ(projectiles, streams) << "level " << level;
    }
}

// --- aim ----------------------------------------------------------------------------------------

struct AimCase {
    const char* name;
    Vec2 to;
    float degrees;
};

class AimAngle : public ::testing::TestWithParam<AimCase> {};

// The angle is 0 straight down, positive to the left and negative to the right. For an offset of
// (-30, -40) it is atan(30 / 40) = 36.87; the same offset mirrored upwards gives 180 - 36.87 =
// 143.13. Exact alignment leaves the sign rule: level targets give 90 on either side, and targets
// straight above or below give 0.
TEST_P(AimAngle, QuadrantsAndTheExactlyLevelCases) {
    const AimCase& c = GetParam();
    EXPECT_NEAR(Enemy_AnimalArmature::aimAngle({240, 500}, c.to), c.degrees, 1e-3);
}

void PrintTo(const AimCase& c, std::ostream* os) {
    *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(Enemy, AimAngle,
                         ::testing::Values(AimCase{"LeftBelow", {210, 460}, 36.8699f},
                                           AimCase{"RightBelow", {270, 460}, -36.8699f},
                                           AimCase{"LeftAbove", {210, 540}, 143.1301f},
                                           AimCase{"RightAbove", {270, 540}, -143.1301f}, AimCase{"LevelLeft", {100, 500}, 90},
                                           AimCase{"LevelRight", {300, 500}, 90}, AimCase{"StraightAbove", {240, 700}, 0},
                                           AimCase{"StraightBelow", {240, 300}, 0}, AimCase{"SamePoint", {240, 500}, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(EnemyTest, AimedBurstFliesTowardThePlayerBelow) {
    MainScene* scene = start(3);
    Enemy_AnimalArmature* enemy = arrived(scene, "Enemy_AnimalArmature16", {240, 500});
    ASSERT_TRUE(enemy);
    enemy->unschedule(&Enemy_BossArmature::attack);
    // Stops the wandering, so the position the bullets are aimed from is still the one measured
    // after the ten frames.
    enemy->stopAllActions();
    step(1);
    size_t before = scene->enemyBulletList.size();
    enemy->startAttack(0);
    step(10);
    ASSERT_EQ(scene->enemyBulletList.size(), before + 4);
    // The old list size is the index of the first bullet of this burst.
    EnemyBullet* bullet = scene->enemyBulletList[before];
    Vec2 toPlayer = scene->mainRole->getPosition() - enemy->getPosition();
    Vec2 velocity{bullet->velocityX, bullet->velocityY};
    EXPECT_NEAR(velocity.x * toPlayer.y - velocity.y * toPlayer.x, 0, 1e-2); // parallel
    EXPECT_GT(velocity.x * toPlayer.x + velocity.y * toPlayer.y, 0);         // and the same way
}

// --- entries and arrivals -------------------------------------------------------------------------

TEST_F(EnemyTest, SideEntriesComeFromBeyondTheEdgeOfTheirSide) {
    MainScene* scene = start(3);
    struct Case {
        float x;
        Vec2 start;
        float vx;
    };
    // A side entry starts 240 points further out than its stop and 500 above it: 100 - 240 = -140
    // on the left, 380 + 240 = 620 on the right. A spawn at exactly 240 comes straight down.
    for (Case c : {Case{100, {-140, 1000}, 3}, Case{240, {240, 1000}, 0}, Case{380, {620, 1000}, -3}}) {
        Enemy_AnimalArmature* enemy = spawn(scene, "Enemy_AnimalArmature17", {c.x, 500});
        ASSERT_TRUE(enemy);
        EXPECT_EQ(enemy->getPosition(), c.start);
        EXPECT_EQ(enemy->speedX, c.vx);
        EXPECT_EQ(enemy->speedY, -6);
    }
}

TEST_F(EnemyTest, MidBossSpeaksTwoSecondsThenReleasesTheScene) {
    MainScene* scene = start(1);
    // Phase 5 with everything disabled is set by hand as the state the mid-boss has to release. It
    // must be in place before the arrival, which sets the phase to 0 and lets the player attack
    // again.
    scene->battlePhase = 5;
    scene->setAllEnable(false);
    Enemy_AnimalArmature* enemy = spawn(scene, "Enemy_AnimalArmature18", {240, 400});
    ASSERT_TRUE(enemy);
    EXPECT_FLOAT_EQ(enemy->getScale(), 1.5f);
    ASSERT_GE(stepUntil([&] { return enemy->getPositionY() < 400; }, 300), 0);
    // The speech bubble is recognised only by its z-order of 10000 among the enemy's children, so
    // changing that order breaks these checks.
    auto bubble = [&] {
        for (Node* child : enemy->getChildren())
            if (child->getLocalZOrder() == 10000) return true;
        return false;
    };
    step(1);
    EXPECT_EQ(enemy->state, ENEMY_ENTER);
    EXPECT_TRUE(bubble());
    // With the step before it this makes 119 frames, one short of two seconds at 60 a second. The
    // two frames that follow cross the limit.
    step(118);
    EXPECT_EQ(enemy->state, ENEMY_ENTER);
    EXPECT_EQ(scene->battlePhase, 5);
    step(2);
    EXPECT_EQ(enemy->state, ENEMY_ATTACK);
    EXPECT_EQ(scene->battlePhase, 0);
    EXPECT_TRUE(scene->mainRole->attackEnabled);
    EXPECT_FALSE(bubble());
}

TEST_F(EnemyTest, DropInLandsAtItsStopHeightAndShakesTheScreen) {
    MainScene* scene = start(1);
    Enemy_AnimalArmature* enemy = spawn(scene, "Enemy_AnimalArmature19", {240, 500});
    ASSERT_TRUE(enemy);
    // It starts 100 points below its stop height and at double size, then rises to 500 while
    // shrinking to normal size.
    EXPECT_EQ(enemy->getPosition(), (Vec2{240, 400}));
    EXPECT_FLOAT_EQ(enemy->getScale(), 2);
    // At least 55 frames, so a landing that is too quick fails, and so does the -1 of a timeout.
    ASSERT_GE(stepUntil([&] { return enemy->state == ENEMY_ATTACK; }, 120), 55);
    EXPECT_FLOAT_EQ(enemy->getScale(), 1);
    EXPECT_FLOAT_EQ(enemy->getPositionY(), 500);
    EXPECT_GT(scene->getNumberOfRunningActions(), 0u); // the shake
    // Long enough for the shake to finish. The scene has to return to exactly (0, 0), or
    // everything on it would stay shifted.
    step(40);
    EXPECT_EQ(scene->getPosition(), (Vec2{0, 0}));
}

TEST_F(EnemyTest, JumperHopsInFromOffScreenToItsLandingBand) {
    MainScene* scene = start(1);
    for (float x : {-150.0f, 600.0f}) {
        Enemy_AnimalArmature* enemy = spawn(scene, "Enemy_AnimalArmature5", {x, 0});
        ASSERT_TRUE(enemy);
        // The height of 0 passed to the spawn is not used; this class sets its own stop height.
        EXPECT_EQ(enemy->stopY, 400);
        ASSERT_GE(stepUntil([&] { return enemy->state == ENEMY_ATTACK; }, 200), 0);
        // The landing band is 50 points wide and depends on the side: 150 up to 200 from the left,
        // 300 up to 350 from the right.
        float low = x < 0 ? 150 : 300;
        EXPECT_GE(enemy->getPositionX(), low);
        EXPECT_LT(enemy->getPositionX(), low + 50);
    }
}

TEST_F(EnemyTest, TurretTurnsADegreeAFrameTowardThePlayerAndNeverWanders) {
    MainScene* scene = start(4);
    Enemy_AnimalArmature* enemy = spawn(scene, "Enemy_AnimalArmature8", {130, 0});
    ASSERT_TRUE(enemy);
    // The stop height comes from the picture's height and not from the spawn position, and is cut
    // to a whole number.
    EXPECT_EQ(enemy->stopY, int(800 - enemy->getContentSize().height));
    step(5);
    float target = enemy->targetRotation;
    EXPECT_NEAR(target, enemy->angleToPlayer(), 1.5f);
    // Five frames at a degree each, with room for one frame more or less around 4. The absolute
    // value is taken because the side it turns to depends on where the player stands.
    EXPECT_NEAR(std::fabs(enemy->getRotation()), 4, 1.01f);
    ASSERT_GE(stepUntil([&] { return enemy->state == ENEMY_ATTACK; }, 600), 0);
    step(200);
    // It turns in steps of one degree, so it can settle up to a step away from the target.
    EXPECT_LT(std::fabs(enemy->getRotation() - enemy->targetRotation), 1.01f);
    EXPECT_EQ(enemy->getNumberOfRunningActions(), 0u);
}

// --- hit points, damage and death -------------------------------------------------------------------

TEST_F(EnemyTest, HitPointsComeFromTheRowTheLevelAndTheMultiplier) {
    struct Case {
        int level, character;
        const char* name;
        int hitPoints, level_;
    };
    // Character 3 on level 1 has the multipliers 4, 6 and 4, so the factor of 6 shows that
    // Enemy_AnimalArmature18 takes the second one, enemyHpScale2. Character 4 on level 5 has no
    // row, and its 4000 is unscaled.
    for (Case c : {Case{1, 1, "Enemy_AnimalArmature3", 240, 1}, Case{3, 1, "Enemy_AnimalArmature17", 2800, 5},
                   Case{1, 3, "Enemy_AnimalArmature18", 750 * 6, 2}, Case{5, 4, "ZQV_Enemy_PlaneArmature4", 4000, 8}}) {
        MainScene* scene = start(c.level, c.character);
        Enemy_AnimalArmature* enemy = spawn(scene, c.name, {240, 500});
        ASSERT_TRUE(enemy);
        EXPECT_EQ(enemy->hitPoints, c.hitPoints) << c.name;
        EXPECT_EQ(enemy->getLv(), c.level_) << c.name;
    }
    MainScene* scene = start(1);
    // Set before the spawn. The mid-boss is level 2 here, so a bonus of 3 makes it 5.
    scene->smallBossLvBonus = 3;
    EXPECT_EQ(spawn(scene, "Enemy_AnimalArmature18", {240, 400})->getLv(), 5);
}

TEST_F(EnemyTest, AHitToExactlyTheHitPointsKillsOnceAndOnlyOnce) {
    MainScene* scene = start(1);
    scene->mainRole->stopAttack(); // only the test's hits
    Enemy_AnimalArmature* enemy = arrived(scene, "Enemy_AnimalArmature3", {240, 500});
    ASSERT_TRUE(enemy);
    ASSERT_EQ(enemy->hitPoints, 240);
    int toKill = scene->enemiesToKill;
    EXPECT_FALSE(enemy->collisionWithFatalBullet(60));
    ASSERT_TRUE(enemy->hpBar);
    // 60 of 240 is gone, which leaves 180 / 240 = 75 percent.
    EXPECT_FLOAT_EQ(enemy->hpBar->getPercentage(), 75);
    // 60 + 179 = 239, one short of the hit points. The single point that follows reaches 240
    // exactly and must kill.
    EXPECT_FALSE(enemy->collisionWithFatalBullet(179));
    EXPECT_EQ(enemy->state, ENEMY_ATTACK);
    EXPECT_TRUE(enemy->collisionWithFatalBullet(1));
    EXPECT_EQ(enemy->state, ENEMY_DEAD);
    EXPECT_EQ(enemy->hpBar, nullptr);
    EXPECT_EQ(scene->enemiesToKill, toKill - 1);
    bool exploded = false;
    for (Node* child : scene->getChildren())
        if (dynamic_cast<EnemyExplode*>(child) && child->getLocalZOrder() == 1502) exploded = true;
    EXPECT_TRUE(exploded);
    EXPECT_FALSE(enemy->collisionWithFatalBullet(50));
    // A hit on a dead enemy returns false but is still added up: 240 + 50 = 290. The kill counter
    // is not lowered a second time.
    EXPECT_EQ(enemy->damageTaken, 290);
    EXPECT_EQ(scene->enemiesToKill, toKill - 1);
}

TEST_F(EnemyTest, TheDeadLeaveAfterTheirMovementAndStopAttacking) {
    MainScene* scene = start(1);
    // Holds a reference of its own, because the enemy is taken off the list and then leaves the
    // scene while the test still reads it.
    RefPtr<Enemy_AnimalArmature> enemy(arrived(scene, "Enemy_AnimalArmature3", {240, 500}));
    ASSERT_TRUE(enemy);
    step(5);
    ASSERT_TRUE(enemy->collisionWithFatalBullet(1000));
    // The hit does not take the enemy off the list; whoever deals the killing blow has to, as the
    // test does here.
    scene->enemyList.eraseObject(enemy.get());
    EXPECT_FALSE(enemy->isScheduled(&Enemy_BossArmature::attack));
    EXPECT_EQ(enemy->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(enemy->animation->getCurrentMovementID(), "dead");
    // "dead" lasts 30 frames, then 0.1 s.
    int frames = stepUntil([&] { return enemy->getParent() == nullptr; }, 120);
    // 30 frames and 6 more for 0.1 s make 36. The window allows a little slack on both sides, and
    // a timeout's -1 falls below it.
    EXPECT_GE(frames, 35);
    EXPECT_LE(frames, 38);
}

TEST_F(EnemyTest, TheLastOfAWaveRunsTheNextScriptStepTwoSecondsLater) {
    MainScene* scene = start(1);
    // A wave of two as the script spawns it: the counters drop by two.
    Enemy_AnimalArmature* midBoss = arrived(scene, "Enemy_AnimalArmature18", {240, 400});
    Enemy_AnimalArmature* other = spawn(scene, "Enemy_AnimalArmature3", {100, 500});
    ASSERT_TRUE(midBoss && other);
    // Spawning directly does not lower enemiesLeft, so the test does it. The next step is due when
    // enemiesToKill is enemiesLeft + 1: after the first kill the gap is still 2, after the second
    // it is 1.
    scene->enemiesLeft -= 2;
    int step0 = scene->waveStep;
    // hitPoints keeps its full value while damage is summed separately, so a hit of that size
    // always kills. This enemy is still entering, and its death counts all the same.
    ASSERT_TRUE(other->collisionWithFatalBullet(other->hitPoints));
    EXPECT_FALSE(scene->isScheduled(&MainScene::addEnemy));
    ASSERT_TRUE(midBoss->collisionWithFatalBullet(midBoss->hitPoints));
    EXPECT_EQ(scene->enemiesToKill, scene->enemiesLeft + 1);
    EXPECT_TRUE(scene->isScheduled(&MainScene::addEnemy));
    // The step is due after 120 frames, so nothing may have changed at 119; two more frames go
    // past it.
    step(119);
    EXPECT_EQ(scene->waveStep, step0);
    step(2);
    EXPECT_EQ(scene->waveStep, step0 + 1);
}

TEST_F(EnemyTest, EveryClassCanBeSpawnedOnEveryLevel) {
    for (int level : {1, 4}) {
        MainScene* scene = start(level);
        for (const std::string& name : EnemyRoster::names()) {
            Enemy_Armature* enemy = scene->spawnEnemy(name);
            ASSERT_TRUE(enemy) << name;
            EXPECT_EQ(enemy->className(), name);
            EXPECT_FALSE(enemy->getBoundingRect().empty()) << name;
        }
        // Each spawn added exactly one entry to the list. It is checked before the unknown name
        // below, which must give null.
        EXPECT_EQ(scene->enemyList.size(), EnemyRoster::names().size());
        EXPECT_EQ(scene->spawnEnemy("Enemy_AnimalArmature6"), nullptr);
        // Lets the whole roster enter and attack together. Nothing is asserted afterwards; the run
        // only has to get through it.
        step(900);
    }
}

} // namespace

namespace {

// A row refers to its armature, outline and tag picture by string, so a misspelt name compiles and
// shows only when the content is looked up. Spawning one enemy for each row makes every such name
// resolve here.
TEST_F(EnemyTest, EveryRowsArmatureOutlineAndTagAreInTheContent) {
    MainScene* scene = start(2);
    for (const EnemyKind& kind : kEnemyKinds) {
        Enemy_AnimalArmature* enemy = dynamic_cast<Enemy_AnimalArmature*>(scene->spawnEnemy(kind.name));
        ASSERT_TRUE(enemy) << kind.name;
        EXPECT_EQ(enemy->getArmatureName(), kind.armature);
        EXPECT_FALSE(scene->contourRects[kind.outline].empty()) << kind.outline;
        EXPECT_TRUE(TextureCache::shared().addImage(enemy->tagPicture())) << enemy->tagPicture();
        // The attack clock cycles through this list, so each row needs at least one entry.
        EXPECT_FALSE(kind.attacks.empty()) << kind.name;
    }
}

} // namespace
