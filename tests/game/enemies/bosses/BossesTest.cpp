// The six bosses: the banner and the start, the HUD bar's layers and the last blow,
// invulnerability, Boss 1's charges, phase changes (and Boss 5's lack of one), each boss's attack
// cycle in order, Boss 2's lasers, death, the fly-off and no gem.
#include "game/field/BattleFixture.h"

#include "base/WeakPtr.h"
#include "enemies/bosses/BossVsLayer.h"
#include "enemies/bosses/Boss_Armature1.h"
#include "enemies/bosses/Boss_Armature2.h"
#include "field/GemExplode.h"
#include "player/MainRole_Armature.h"
#include "ui/Button.h"
#include "ui/ImageView.h"

#include <cstdlib>
#include <functional>
#include <vector>

using namespace engine;
using gametest::BattleTest;

namespace {

// The base of the boss tests. `scene` must be filled, by fight() or by a direct call of battle(),
// before banner() or hit() is used, because both dereference it unchecked.
class BossTest : public BattleTest {
protected:
    /// Boss `number`'s fight on `level`, stepped until the banner is over and it attacks.
    Boss_Armature* fight(int number, int level) {
        scene = battle(level, 1);
        // The fixed seed is set before the boss exists, so whatever the fight draws from the
        // rand48 generator repeats from run to run and the frame counts in the tests stay
        // comparable.
        srand48(777);
        Boss_Armature* boss = scene->startBossFight(number);
        EXPECT_TRUE(boss);
        if (!boss) return nullptr;
        // Both conditions are needed: the boss must be in its attack state and the banner gone. A
        // timeout gives -1, which fails the check but still returns the boss.
        EXPECT_GE(stepUntil([&] { return boss->state == ENEMY_ATTACK && !banner(); }, 2000), 0);
        // Only the test's hits, and a character the boss's fire cannot end.
        if (scene->mainRole) {
            scene->mainRole->stopAttack();
            // A test in which the character has to be vulnerable turns this off again after
            // fight().
            scene->mainRole->invincible = true;
        }
        return boss;
    }
    BossVsLayer* banner() const {
        for (Node* child : scene->getChildren())
            if (auto* layer = dynamic_cast<BossVsLayer*>(child)) return layer;
        return nullptr;
    }
    // Steps the game until `done` holds and returns the frames that took: 0 if it held already, -1
    // if it still fails after `frames` steps. A check for at least 0 thus means "it happened", and
    // a higher bound also sets the shortest time it may take.
    static int stepUntil(const std::function<bool()>& done, int frames) {
        for (int n = 0; n < frames; ++n) {
            if (done()) return n;
            step(1);
        }
        // The loop tests before it steps, so the state after the last step is tested here.
        return done() ? frames : -1;
    }
    /// The attack routines the boss starts, in order, until `count` are seen.
    static std::vector<int> routines(Boss_Armature* boss, size_t count) {
        std::vector<int> seen;
        // Starting from the current code leaves out an attack that began before the call.
        int last = boss->lastAttackCode;
        // The frame limit ends the loop for a boss that stops attacking; the list then comes back
        // short and the caller's comparison fails.
        for (int n = 0; n < 20000 && seen.size() < count; ++n) {
            step(1);
            // A start is seen as a change of lastAttackCode between two frames, so the same code
            // twice in a row would count once. The cycles tested here have no such repeat, not
            // even where they wrap round.
            if (boss->lastAttackCode != last) seen.push_back(boss->lastAttackCode);
            last = boss->lastAttackCode;
        }
        return seen;
    }
    /// Hits the boss as the scene does (a kill takes it off the list).
    bool hit(Boss_Armature* boss, int damage) {
        bool killed = boss->collisionWithFatalBullet(damage);
        if (killed) scene->enemyList.eraseObject(boss);
        return killed;
    }
    MainScene* scene = nullptr;
};

// --- arrival -----------------------------------------------------------------------------------------

TEST_F(BossTest, TheBannerHoldsTheFightAndStartsIt) {
    // The scene is built by hand because fight() would step past the banner that this test looks
    // at.
    scene = battle(3, 1);
    Boss_Armature* boss = scene->startBossFight(5);
    ASSERT_TRUE(boss);
    EXPECT_EQ(scene->boss.get(), boss);
    EXPECT_EQ(boss->getPositionY(), 900);
    EXPECT_EQ(boss->speedY, -4);
    // Phase 5 is the held field: it lasts until the banner has gone, when the phase becomes 0, and
    // the last blow on a final boss sets it again.
    EXPECT_EQ(scene->battlePhase, 5);
    ASSERT_GE(stepUntil([&] { return banner() != nullptr; }, 200), 0);
    EXPECT_LT(boss->getPositionY(), 500);
    EXPECT_EQ(boss->state, ENEMY_ENTER);
    EXPECT_FALSE(scene->buttonDazhao->isTouchEnabled());
    EXPECT_FALSE(scene->buttonJiaqiang->isTouchEnabled());
    // Counting starts at the frame where the banner was first seen; 4 s at 60 frames a second give
    // the lower bound of 240.
    ASSERT_GE(stepUntil([&] { return banner() == nullptr; }, 900), 240); // the movement, then 4 s
    EXPECT_EQ(scene->battlePhase, 0);
    EXPECT_EQ(boss->state, ENEMY_ATTACK);
    EXPECT_TRUE(scene->buttonDazhao->isTouchEnabled());
    EXPECT_EQ(boss->hitPoints, 5000 * scene->bossHpScale); // enemyBlood row 4, level 3
    EXPECT_EQ(boss->getLv(), 8);
}

TEST_F(BossTest, ABossKilledUnderItsBannerStaysDead) {
    scene = battle(3, 1);
    Boss_Armature* boss = scene->startBossFight(5);
    ASSERT_TRUE(boss);
    // The boss may be freed while the banner is still up, so it is reached through a weak pointer
    // from here on.
    WeakPtr<Boss_Armature> watched(boss);
    ASSERT_GE(stepUntil([&] { return banner() != nullptr; }, 200), 0);
    EXPECT_TRUE(hit(boss, boss->hitPoints));
    ASSERT_GE(stepUntil([&] { return banner() == nullptr; }, 900), 0);
    if (Boss_Armature* b = watched.get()) {
        EXPECT_EQ(b->state, ENEMY_DEAD);
        // The end of the banner is what starts the attacks, so it must not schedule them for a
        // boss that died in the meantime.
        EXPECT_FALSE(b->isScheduled(&Enemy_BossArmature::attack));
    }
}

// --- the bar -------------------------------------------------------------------------------------------

TEST_F(BossTest, TheBarShowsTheCurrentLayerAndTheLastBlowKills) {
    Boss_Armature* boss = fight(5, 3);
    ASSERT_TRUE(boss);
    boss->hitPoints = 5000; // 1250 a layer
    auto* down = dynamic_cast<ui::ImageView*>(ui::seekWidgetByName(scene->hud, "bloodDown"));
    ASSERT_TRUE(down);
    struct Step {
        int damage;
        int layers;
        float percent;
    };
    // Each row adds to the damage of the rows before it: the totals are 500, 1250, 1251, 2500,
    // 4000 and 4500, and the layers end at 1250, 2500 and 3750. At 4000 the damage is already in
    // the last layer, but the bar has moved down by one layer only; the next hit moves it to the
    // last.
    const Step steps[] = {
        {500, 4, 60},   // 10 % gone: 60 % of the top layer
        {750, 4, 0},    // exactly the top layer
        {1, 3, 100},    // the next layer is loaded full
        {1249, 3, 0},   //
        {1500, 2, 100}, // one hit uses up one layer at most
        {500, 1, 100},  // the last layer: nothing shows under it
    };
    for (const Step& s : steps) {
        EXPECT_FALSE(hit(boss, s.damage));
        EXPECT_EQ(boss->barLayers, s.layers) << s.damage;
        EXPECT_FLOAT_EQ(boss->barPercent, s.percent) << s.damage;
    }
    EXPECT_FALSE(down->isVisible());
    // 5000 - 4500 leaves 500 points, although the bar was just loaded to 100 %.
    EXPECT_EQ(boss->layerHitPoints(1), 500);
    EXPECT_EQ(boss->layerHitPoints(2), 0);
    EXPECT_FALSE(hit(boss, 499));
    // The total is now 4999, so one point is left: 1 / 1250 is 0.08 %.
    EXPECT_NEAR(boss->barPercent, 0.08, 0.001);
    EXPECT_TRUE(hit(boss, 101)); // the blow past the last layer kills on that blow
    EXPECT_EQ(boss->state, ENEMY_DEAD);
    EXPECT_EQ(boss->barLayers, 0);
    EXPECT_NEAR(boss->barPercent, 0.08, 0.001); // the bar is not reloaded past its last layer
    EXPECT_FALSE(hit(boss, 100));               // reported killed once
}

// --- phases -------------------------------------------------------------------------------------------

TEST_F(BossTest, Boss1ChargesAtEachThresholdOneHitAtATime) {
    auto* boss = dynamic_cast<Boss_Armature1*>(fight(1, 1));
    ASSERT_TRUE(boss);
    const int hp = boss->hitPoints;
    EXPECT_EQ(hp, 1500 * scene->bossHpScale + 500);
    // One large hit past every threshold: only the first charge.
    EXPECT_FALSE(hit(boss, hp * 3 / 5));
    // bumpStage counts down from 4 as the charges start. One hit takes one stage, even when its
    // damage passes several thresholds.
    EXPECT_EQ(boss->bumpStage, 3);
    EXPECT_TRUE(boss->invulnerable);
    EXPECT_FALSE(boss->phaseTwo);
    EXPECT_EQ(boss->state, ENEMY_ATTACK);
    // While charging a hit does not count at all.
    EXPECT_FALSE(hit(boss, 10));
    EXPECT_EQ(boss->damageTaken, hp * 3 / 5);
    // Two loops of "bumpReady", the dash down and back, then vulnerable again.
    ASSERT_GE(stepUntil([&] { return !boss->invulnerable; }, 400), 120);
    EXPECT_EQ(boss->getPositionX(), 240);
    for (int stage : {2, 1}) {
        // The thresholds are compared with the damage already taken, so a hit of 0 is enough to
        // start the next charge.
        EXPECT_FALSE(hit(boss, 0));
        EXPECT_EQ(boss->bumpStage, stage);
        EXPECT_FALSE(boss->phaseTwo);
        // Each charge has to end before the next hit, since a hit on an invulnerable boss is
        // dropped and would not move the stage.
        ASSERT_GE(stepUntil([&] { return !boss->invulnerable; }, 400), 150); // three loops now
    }
    // At stage 1 the charges are used up, and the same kind of hit now reaches the halfway test,
    // which 3/5 of the hit points has long passed.
    EXPECT_FALSE(hit(boss, 0)); // past half: the phase change, with its own outline
    EXPECT_TRUE(boss->phaseTwo);
    EXPECT_TRUE(boss->invulnerable);
    EXPECT_EQ(boss->runMovement, "run_2");
    ASSERT_GE(stepUntil([&] { return !boss->invulnerable; }, 200), 0);
    EXPECT_TRUE(hit(boss, hp));
}

// Damage equal to the full hit points is taken at once, but the boss must live through three
// charges before a hit can kill it.
TEST_F(BossTest, Boss1HitThatStartsAChargeCannotKill) {
    Boss_Armature* boss = fight(1, 1);
    ASSERT_TRUE(boss);
    auto* b1 = dynamic_cast<Boss_Armature1*>(boss);
    // Every hit that starts a charge skips the death test, so the three charges come first.
    EXPECT_FALSE(hit(boss, boss->hitPoints));
    for (int stage : {3, 2, 1}) {
        EXPECT_EQ(b1->bumpStage, stage);
        EXPECT_EQ(boss->state, ENEMY_ATTACK);
        ASSERT_GE(stepUntil([&] { return !boss->invulnerable; }, 400), 0);
        // At stage 1 no charge is left to start, so a further hit here would already be the
        // killing one; it is kept for the check after the loop.
        if (stage > 1) {
            EXPECT_FALSE(hit(boss, 1));
        }
    }
    // The damage is past the full hit points, so this hit kills instead of starting the change of
    // phase.
    EXPECT_TRUE(hit(boss, 1));
}

// Each threshold is tested from both sides: damage equal to the rounded-down fraction does
// nothing, one point more starts the charge. With 2000 hit points the totals would be 400 and 401,
// 500 and 501, then 666 and 667.
TEST_F(BossTest, Boss1ThresholdsAreAFifthAQuarterAndAThird) {
    auto* boss = dynamic_cast<Boss_Armature1*>(fight(1, 1));
    ASSERT_TRUE(boss);
    const int hp = boss->hitPoints;
    EXPECT_FALSE(hit(boss, hp / 5));
    EXPECT_EQ(boss->bumpStage, 4); // not more than a fifth yet
    EXPECT_FALSE(hit(boss, 1));
    EXPECT_EQ(boss->bumpStage, 3);
    ASSERT_GE(stepUntil([&] { return !boss->invulnerable; }, 400), 0);
    // The thresholds are totals, so the damage already taken is subtracted to get the size of the
    // hit: with 2000 hit points, 500 - 401 = 99.
    EXPECT_FALSE(hit(boss, hp / 4 - boss->damageTaken));
    EXPECT_EQ(boss->bumpStage, 3);
    EXPECT_FALSE(hit(boss, 1));
    EXPECT_EQ(boss->bumpStage, 2);
    ASSERT_GE(stepUntil([&] { return !boss->invulnerable; }, 400), 0);
    EXPECT_FALSE(hit(boss, hp / 3 - boss->damageTaken));
    EXPECT_EQ(boss->bumpStage, 2);
    EXPECT_FALSE(hit(boss, 1));
    EXPECT_EQ(boss->bumpStage, 1);
}

TEST_F(BossTest, Boss5NeverChangesPhase) {
    Boss_Armature* boss = fight(5, 3);
    ASSERT_TRUE(boss);
    // One hit point is left, far past the half at which other bosses change.
    EXPECT_FALSE(hit(boss, boss->hitPoints - 1));
    step(300);
    EXPECT_FALSE(boss->phaseTwo);
    EXPECT_FALSE(boss->invulnerable);
    int last = boss->lastAttackCode;
    // The cycle is 1, 2, 3, entered wherever the boss happens to be. If the last code was 2, the
    // three terms give 3, 1, 2.
    EXPECT_EQ(routines(boss, 3), (std::vector<int>{last % 3 + 1, (last + 1) % 3 + 1, (last + 2) % 3 + 1}));
}

TEST_F(BossTest, TheHalfwayHitChangesPhaseInvulnerablyAndBoss3Changes) {
    Boss_Armature* boss = fight(3, 5);
    ASSERT_TRUE(boss);
    EXPECT_FALSE(hit(boss, boss->hitPoints / 2));
    EXPECT_FALSE(boss->phaseTwo); // half is not more than half
    EXPECT_FALSE(hit(boss, 1));
    EXPECT_TRUE(boss->phaseTwo);
    EXPECT_TRUE(boss->invulnerable);
    EXPECT_FALSE(hit(boss, 1000));
    // The hit of 1000 during the change has left no trace: the damage is still the half plus one.
    EXPECT_EQ(boss->damageTaken, boss->hitPoints / 2 + 1);
    ASSERT_GE(stepUntil([&] { return !boss->invulnerable; }, 200), 80);
    EXPECT_EQ(boss->runMovement, "walk");
    EXPECT_EQ(boss->speedFactor, 2);
    EXPECT_EQ(boss->muzzleShift, 50);
    EXPECT_TRUE(scene->buttonHudun->isTouchEnabled()); // the fight goes on with its buttons
}

// --- attack cycles -------------------------------------------------------------------------------------

struct CycleCase {
    // `before` and `after` each hold one round of attack codes, for the time before and after the
    // change of phase.
    int boss, level;
    std::vector<int> before, after;
};

class AttackCycles : public BossTest, public ::testing::WithParamInterface<CycleCase> {
protected:
    // Two rounds of a cycle, so that the step from its last attack back to its first is tested
    // too.
    static std::vector<int> twice(const std::vector<int>& cycle) {
        std::vector<int> out;
        for (int round = 0; round < 2; ++round)
            for (int code : cycle) out.push_back(code);
        return out;
    }
};

TEST_P(AttackCycles, RunInTheirOrderBeforeAndAfterTheChange) {
    const CycleCase& c = GetParam();
    Boss_Armature* boss = fight(c.boss, c.level);
    ASSERT_TRUE(boss);
    std::vector<int> wanted = twice(c.before);
    // A boss that attacks at once has made its first attack by now.
    std::vector<int> seen;
    // The code is -1 until the first attack. routines() would miss an attack already made, so it
    // is put in by hand and one fewer is waited for.
    if (boss->lastAttackCode != -1) seen.push_back(boss->lastAttackCode);
    for (int code : routines(boss, wanted.size() - seen.size())) seen.push_back(code);
    EXPECT_EQ(seen, wanted);
    // With charges left, Boss 1 would answer the next hit with a charge and not with the change of
    // phase.
    if (auto* b1 = dynamic_cast<Boss_Armature1*>(boss)) b1->bumpStage = 1; // its charges are done
    EXPECT_FALSE(hit(boss, boss->hitPoints / 2 + 1));
    ASSERT_TRUE(boss->phaseTwo);
    ASSERT_GE(stepUntil([&] { return !boss->invulnerable; }, 300), 0);
    // With the code back at -1, the first attack after the change is seen as new even if it has
    // the number of the last one before it.
    boss->lastAttackCode = -1;
    std::vector<int> after = twice(c.after);
    EXPECT_EQ(routines(boss, after.size()), after);
}

// Boss 2 works through named steps and Boss 5 has no second phase, so each has tests of its own.
INSTANTIATE_TEST_SUITE_P(Bosses, AttackCycles,
                         ::testing::Values(CycleCase{1, 1, {1, 2}, {3, 4}}, CycleCase{3, 5, {2, 3, 4}, {1, 2, 3}},
                                           CycleCase{4, 4, {1, 2, 4}, {2, 3, 1}}, CycleCase{6, 6, {5, 1, 4}, {5, 2, 3}}));

struct RoutineCase {
    int boss, level, routine;
    int tick; // of the first volley
    const char* projectile;
    size_t count;
};

class RoutineVolleys : public BossTest, public ::testing::WithParamInterface<RoutineCase> {};

// Starts one routine by hand and checks that nothing is fired up to the frame before its tick, and
// that the whole volley appears on the tick itself.
TEST_P(RoutineVolleys, FirstVolleyOnItsTick) {
    const RoutineCase& c = GetParam();
    Boss_Armature* boss = fight(c.boss, c.level);
    ASSERT_TRUE(boss);
    boss->unschedule(&Enemy_BossArmature::attack); // the routine alone
    // This lets an attack that was already under way fire before the snapshot is taken.
    step(120);
    // Weak pointers, because these projectiles may be freed during the test; a new one could be
    // given the address of a freed one and, by raw pointer, pass for old.
    std::vector<WeakPtr<Node>> before;
    for (Node* n : scene->enemyBulletList) before.emplace_back(n);
    for (Node* n : scene->enemyLaserBulletList) before.emplace_back(n);
    // The projectiles in either of the scene's two lists that were not in the snapshot.
    auto fresh = [&] {
        std::vector<Node*> out;
        auto look = [&](Node* n) {
            for (const WeakPtr<Node>& old : before)
                if (old.is(n)) return;
            out.push_back(n);
        };
        for (Node* n : scene->enemyBulletList) look(n);
        for (Node* n : scene->enemyLaserBulletList) look(n);
        return out;
    };
    boss->startRoutine(c.routine);
    // For a tick of 1 this steps no frame and checks that startRoutine() itself fires nothing.
    step(c.tick - 1);
    EXPECT_TRUE(fresh().empty());
    step(1);
    std::vector<Node*> volley = fresh();
    ASSERT_EQ(volley.size(), c.count);
    for (Node* n : volley) EXPECT_STREQ(n->className(), c.projectile);
}

// The first row reads: Boss 1 on level 1, routine 1, fires nothing for 29 frames and four
// EnemyBullet2 on the 30th.
INSTANTIATE_TEST_SUITE_P(
    Bosses, RoutineVolleys,
    ::testing::Values(RoutineCase{1, 1, 1, 30, "EnemyBullet2", 4}, RoutineCase{1, 1, 2, 30, "EnemyBullet2", 2},
                      RoutineCase{1, 1, 4, 2, "EnemyBullet5", 2}, RoutineCase{3, 5, 1, 49, "EnemyBullet12", 4},
                      RoutineCase{3, 5, 2, 10, "EnemyBullet23", 4}, RoutineCase{3, 5, 3, 5, "EnemyBullet8", 2},
                      RoutineCase{3, 5, 4, 7, "EnemyBullet10", 7}, RoutineCase{4, 4, 1, 1, "EnemyBullet12", 4},
                      RoutineCase{4, 4, 2, 2, "EnemyBullet23", 2}, RoutineCase{4, 4, 3, 10, "EnemyBullet8", 5},
                      RoutineCase{4, 4, 4, 10, "EnemyBullet10", 2}, RoutineCase{5, 3, 1, 2, "EnemyBullet23", 2},
                      RoutineCase{5, 3, 2, 10, "EnemyBullet8", 5}, RoutineCase{5, 3, 3, 6, "EnemyBullet8", 14},
                      RoutineCase{6, 6, 1, 2, "EnemyBullet23", 2}, RoutineCase{6, 6, 2, 10, "EnemyBullet8", 4},
                      RoutineCase{6, 6, 3, 10, "EnemyBullet8", 2}, RoutineCase{6, 6, 4, 5, "EnemyBullet8", 2},
                      RoutineCase{6, 6, 5, 1, "EnemyBullet12", 4}));

TEST_F(BossTest, RoutinesFireTheirProjectiles) {
    // Boss 4's first attack: four lasers at tick 1, and the wandering stops until tick 41.
    Boss_Armature* boss = fight(4, 4);
    ASSERT_TRUE(boss);
    ASSERT_GE(stepUntil([&] { return boss->routine == 1; }, 400), 0);
    step(1);
    EXPECT_EQ(scene->enemyLaserBulletList.size() + scene->enemyBulletList.size(), 4u);
    EXPECT_EQ(boss->getNumberOfRunningActions(), 0u);
    // Routine 0 means that none is running. One frame has passed since the start, so tick 41 is
    // about 40 frames away; 38 leaves some room.
    ASSERT_GE(stepUntil([&] { return boss->routine == 0; }, 60), 38);
    EXPECT_GT(boss->getNumberOfRunningActions(), 0u);
}

// --- Boss 2 ---------------------------------------------------------------------------------------------

TEST_F(BossTest, Boss2SecondLaserChargesIn81Frames) {
    auto* boss = dynamic_cast<Boss_Armature2*>(fight(2, 2));
    ASSERT_TRUE(boss);
    std::vector<int> charges;
    for (int laser = 0; laser < 3; ++laser) {
        ASSERT_GE(stepUntil([&] { return boss->currentStep() == "laser"; }, 1200), 0) << laser;
        int frames = stepUntil([&] { return boss->beam.get() != nullptr; }, 400);
        // A beam that never comes is recorded as -1 and fails the comparison below.
        charges.push_back(frames);
        ASSERT_GE(stepUntil([&] { return boss->beam.get() == nullptr; }, 400), 0);
    }
    EXPECT_EQ(charges, (std::vector<int>{201, 81, 81}));
    // Then the wait, the missile call with three waves of hint missiles, and the spray.
    ASSERT_GE(stepUntil([&] { return boss->currentStep() == "missiles"; }, 600), 150);
    EXPECT_EQ(boss->step, 5);
    ASSERT_GE(stepUntil([&] { return boss->waveIndex == 3; }, 400), 0);
    ASSERT_GE(stepUntil([&] { return boss->currentStep() == "clock"; }, 800), 0);
}

TEST_F(BossTest, Boss2BeamKillsTheCharacterUnderIt) {
    auto* boss = dynamic_cast<Boss_Armature2*>(fight(2, 2));
    ASSERT_TRUE(boss);
    ASSERT_GE(stepUntil([&] { return boss->beam.get() != nullptr; }, 800), 0);
    MainRole_Armature* role = scene->mainRole;
    // The character turns vulnerable only once the beam is there, so nothing earlier in the fight
    // can kill it.
    role->invincible = false;
    step(1);
    Rect beam = boss->laserRect();
    // The middle of the beam, 10 above its lower edge, is well inside the rectangle.
    role->setPosition(beam.getMidX(), beam.getMinY() + 10);
    ASSERT_GE(stepUntil([&] { return role->state == MAINROLE_DEAD; }, 60), 0);
}

TEST_F(BossTest, Boss2PhaseChangeMovesToTheMiddle) {
    auto* boss = dynamic_cast<Boss_Armature2*>(fight(2, 2));
    ASSERT_TRUE(boss);
    EXPECT_FALSE(hit(boss, boss->hitPoints / 2 + 1));
    EXPECT_TRUE(boss->phaseTwo);
    EXPECT_FALSE(boss->invulnerable); // Boss 2 takes hits through its change
    step(61);
    // The position is compared exactly, so the move must have ended by now.
    EXPECT_EQ(boss->getPosition(), Vec2(240, 500));
    EXPECT_EQ(boss->step, 6);
    ASSERT_GE(stepUntil([&] { return boss->currentStep() == "clock" || boss->currentStep() == "laser"; }, 100), 0);
}

TEST_F(BossTest, Boss2LeavesTheTutorialForTheLevelMap) {
    auto* boss = dynamic_cast<Boss_Armature2*>(fight(2, 2));
    ASSERT_TRUE(boss);
    settings().setInt("money", 1200);
    WeakPtr<Boss_Armature2> watched(boss);
    boss->inGuide();
    // The money ends at 4500, not at 1200 + 4500.
    EXPECT_EQ(settings().getInt("money"), 4500);
    EXPECT_TRUE(settings().getBool("isGuideing"));
    EXPECT_FALSE(scene->bossLv->isVisible());
    EXPECT_TRUE(boss->currentStep().empty());
    // The boss is freed as the scene is left, so its end is seen through the weak pointer and
    // `boss` is not touched again.
    ASSERT_GE(stepUntil([&] { return !watched; }, 400), 0);
}

// --- death ------------------------------------------------------------------------------------------------

TEST_F(BossTest, DeathHoldsTheFieldFliesOffAndDropsNoGem) {
    Boss_Armature* boss = fight(6, 6);
    ASSERT_TRUE(boss);
    scene->finalBossFlag = true;
    WeakPtr<Boss_Armature> watched(boss);
    int toKill = scene->enemiesToKill;
    auto gems = [&] {
        int n = 0;
        for (Node* child : scene->getChildren()) n += dynamic_cast<GemExplode*>(child) != nullptr;
        return n;
    };
    int gemsBefore = gems();
    // Phase one, the change, phase two, then the last blow.
    EXPECT_FALSE(hit(boss, boss->hitPoints / 2 + 1));
    // A hit during the change would be dropped, and the last blow with it.
    ASSERT_GE(stepUntil([&] { return !boss->invulnerable; }, 300), 0);
    scene->mainRole->invincible = false; // the last blow makes it so
    EXPECT_TRUE(hit(boss, boss->hitPoints));
    EXPECT_EQ(boss->state, ENEMY_DEAD);
    EXPECT_EQ(scene->battlePhase, 5);
    EXPECT_FALSE(scene->bossLv->isVisible());
    EXPECT_TRUE(scene->mainRole->invincible);
    EXPECT_EQ(scene->enemiesToKill, toKill - 1);
    // Gems are compared with the count before the fight's hits, so others on the field would not
    // matter.
    EXPECT_EQ(gems(), gemsBefore);
    float y = boss->getPositionY();
    float highest = y;
    int frames = stepUntil(
        [&] {
            // The height is read inside the condition, which runs before each step, because the
            // boss is gone once the wait ends.
            if (Boss_Armature* b = watched.get()) highest = std::max(highest, b->getPositionY());
            return !watched;
        },
        1000);
    // The flight covers 100 units a second. From y = 500 it takes 3 s, or 180 frames, so the bound
    // is 80 + 180 - 2 = 258. The final 0.1 s is not counted in it, and a timeout of -1 fails as
    // well.
    EXPECT_GE(frames, 80 + int((800 - y) / 100 * 60) - 2); // "dead", the flight, 0.1 s
    EXPECT_FLOAT_EQ(highest, 900);
}

} // namespace
