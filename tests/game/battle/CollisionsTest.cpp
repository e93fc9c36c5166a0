// The battle's collision tests: outlines against boxes, the first hit of a frame on the
// character, invincibility, falling missiles by level, enemy bodies and laser bolts, spinning
// bullets, the bomb's ticks, the shield ring's band, the boss laser, the hurt face, and enemies
// killed by the character's own fire.
#include "game/enemies/StandInEnemy.h"
#include "game/field/BattleFixture.h"

#include "armature/ArmatureAnimation.h"
#include "battle/CollisionShapes.h"
#include "enemies/Enemy_AnimalArmature.h"
#include "enemies/projectiles/EnemyBullet.h"
#include "enemies/projectiles/EnemyBulletUpMissile.h"
#include "enemies/projectiles/EnemyLaserBullet.h"
#include "field/bullet_explode.h"
#include "field/pickups/GemMove.h"
#include "player/MainRoleBullet.h"
#include "player/MainRoleBullet16.h"
#include "player/MainRole_Armature.h"
#include "scene/Sprite.h"

#include <cmath>

using namespace engine;
using gametest::BattleTest;
using gametest::StandInEnemy;

namespace {

class CollisionsTest : public BattleTest {
protected:
    /// A battle whose character has arrived at (240, 300), holds its fire and has none in flight, so only what a test
    /// puts on the field collides.
    MainScene* quietBattle(int level = 1) {
        // EXPECT is used and not ASSERT because a failing ASSERT returns without a value, which
        // does not compile in a function that returns a pointer.
        MainScene* scene = battle(level);
        EXPECT_TRUE(scene && scene->mainRole);
        step(180);
        scene->mainRole->stopAttack();
        // Each bullet is taken off the field first and the list is emptied after the loop, so a
        // later check such as roleBulletList.empty() counts only the bullets the test itself
        // creates.
        for (MainRoleBullet* bullet : scene->roleBulletList) bullet->removeSelf();
        scene->roleBulletList.clear();
        return scene;
    }
    /// A real enemy of `name` held still at `at` (its entry stopped), as the tests call the
    /// collision routines directly.
    static Enemy_AnimalArmature* stillEnemy(MainScene* scene, const char* name, Vec2 at) {
        auto* enemy = dynamic_cast<Enemy_AnimalArmature*>(scene->spawnEnemy(name, &at));
        EXPECT_TRUE(enemy);
        // Callbacks and actions both have to stop: either could move the enemy between its placing
        // and the collision call. The position is set last so that it overrides anything the spawn
        // did to it.
        enemy->unscheduleAllCallbacks();
        enemy->stopAllActions();
        enemy->setPosition(at);
        return enemy;
    }
    // Looks at direct children only, and the dynamic_cast also counts classes derived from T.
    // Tests compare the count before and after a call, so children that were already there do not
    // matter.
    template <class T> static int countChildren(Node* parent) {
        int n = 0;
        for (Node* child : parent->getChildren()) n += dynamic_cast<T*>(child) ? 1 : 0;
        return n;
    }
    // Both motion arguments are zero, so the bullet stays at `at` and a test can run several
    // collision passes on it.
    static EnemyBullet* stillBullet(MainScene* scene, Vec2 at) { return EnemyBullet::create(scene, at, 0, 0, "ju.png"); }
};

// --- the character's bullets against enemies ----------------------------------------------------

TEST_F(CollisionsTest, ABulletInsideTheBoxButOutsideTheOutlineMissesAndOneInsideHits) {
    MainScene* scene = quietBattle();
    Enemy_AnimalArmature* enemy = stillEnemy(scene, "Enemy_AnimalArmature3", {240, 500});
    Rect box = enemy->getMyBoundingBox();
    CollisionShapes outline(*enemy, enemy->getBoundingRect());
    ASSERT_FALSE(outline.empty());
    // Two points in from the box's lower left corner: inside the box, yet outside the outline. The
    // two ASSERTs prove both halves, since without them a miss could simply mean that the bullet
    // was nowhere near the enemy.
    Vec2 corner = box.origin + Vec2{2, 2};
    ASSERT_TRUE(box.containsPoint(corner));
    ASSERT_FALSE(outline.contains(corner)) << "the outline leaves the box's corner out";

    MainRoleBullet* miss = MainRoleBullet1::create(scene, corner, 0, 0);
    scene->updateRoleBulletCollisionWithEnemy();
    EXPECT_EQ(enemy->damageTaken, 0);
    EXPECT_TRUE(scene->roleBulletList.contains(miss));

    int sparks = countChildren<bullet_explode>(scene);
    // The middle of the outline's bounds is a hit only if one of its rectangles covers that point.
    // That holds for this enemy, but an outline with a gap in its centre would need another point.
    Vec2 middle{outline.bounds().getMidX(), outline.bounds().getMidY()};
    MainRoleBullet* hit = MainRoleBullet1::create(scene, middle, 0, 0);
    // The hit removes the bullet from the list and from its parent. The extra reference keeps the
    // object alive so that its damage and parent can still be read below.
    RefPtr<MainRoleBullet> keep(hit);
    scene->updateRoleBulletCollisionWithEnemy();
    EXPECT_EQ(enemy->damageTaken, hit->damage);
    EXPECT_FALSE(scene->roleBulletList.contains(hit));
    EXPECT_EQ(hit->getParent(), nullptr);
    EXPECT_EQ(countChildren<bullet_explode>(scene), sparks + 1);
    EXPECT_TRUE(scene->roleBulletList.contains(miss));
}

// Both enemies stand on the same spot, so every bullet could hit either one, and list order
// decides. The first bullet brings the first enemy from hitPoints - 2 to hitPoints, so a bullet
// deals 2. The remaining two pass the dead enemy and deal 2 + 2 = 4 to the second, which leaves no
// bullet over.
TEST_F(CollisionsTest, ABulletHitsOnlyTheFirstEnemyAndADeadEnemyLetsTheRestPass) {
    MainScene* scene = quietBattle();
    Enemy_AnimalArmature* first = stillEnemy(scene, "Enemy_AnimalArmature3", {240, 500});
    Enemy_AnimalArmature* second = stillEnemy(scene, "Enemy_AnimalArmature3", {240, 500});
    first->damageTaken = first->hitPoints - 2; // the first bullet kills it
    for (int n = 0; n < 3; ++n) MainRoleBullet1::create(scene, {240, 550}, 0, 0);
    scene->updateRoleBulletCollisionWithEnemy();
    EXPECT_EQ(first->state, ENEMY_DEAD);
    EXPECT_FALSE(scene->enemyList.contains(first));
    EXPECT_EQ(first->damageTaken, first->hitPoints) << "one bullet, then the others pass it";
    EXPECT_EQ(second->damageTaken, 4) << "the two other bullets";
    EXPECT_TRUE(scene->roleBulletList.empty());
}

// The character's own fire: an enemy on its path dies and leaves its gem's sparkle.
TEST_F(CollisionsTest, ARegularEnemyDiesFromTheCharactersFire) {
    MainScene* scene = battle(1);
    ASSERT_TRUE(scene && scene->mainRole);
    // No stocked shields, so the test does not depend on a count left in the settings.
    settings().setInt("hudunNum", 0);
    scene->mainRoleWuDi(); // its bullets must not end the battle first
    int toKill = scene->enemiesToKill;
    Vec2 at{240, 500};
    // Held weakly because the enemy is freed at the end of its death. The pointer then turns null,
    // which is what the last check of this test waits for.
    WeakPtr<Enemy_Armature> enemy(scene->spawnEnemy("Enemy_AnimalArmature3", &at));
    ASSERT_TRUE(enemy);
    int frames = 0;
    // The limit of 6000 frames ends the loop if the enemy never dies, and the state check after it
    // then fails. The pointer is tested again after each step because that step may have freed the
    // enemy.
    while (enemy && enemy->state != ENEMY_DEAD && frames++ < 6000) {
        step(1);
        if (enemy && enemy->state != ENEMY_DEAD) {
            ASSERT_TRUE(scene->enemyList.contains(enemy.get())) << "a living enemy stays listed";
        }
    }
    ASSERT_TRUE(enemy) << "it dies, then plays its death";
    EXPECT_EQ(enemy->state, ENEMY_DEAD);
    EXPECT_GE(enemy->damageTaken, enemy->hitPoints);
    EXPECT_FALSE(scene->enemyList.contains(enemy.get()));
    EXPECT_EQ(scene->enemiesToKill, toKill - 1);
    EXPECT_GT(countChildren<GemMove>(scene), 0) << "it drops its gem";
    step(300);
    EXPECT_FALSE(enemy) << "the enemy leaves after its death";
}

// --- everything against the character -----------------------------------------------------------

TEST_F(CollisionsTest, TwoEnemyBulletsOnTheCharacterInOneFrameOnlyTheFirstHits) {
    MainScene* scene = quietBattle();
    settings().setInt("hudunNum", 3); // a hit spends a stocked shield and costs no life
    // The spot 30 points above the character's position lies inside the area where bullets hit it.
    // Both bullets share it, so only their order in the list tells them apart.
    Vec2 at = scene->mainRole->getPosition() + Vec2{0, 30};
    EnemyBullet* first = stillBullet(scene, at);
    EnemyBullet* second = stillBullet(scene, at);
    RefPtr<EnemyBullet> keep(first);
    scene->updateCollisionWithMainRole(0);
    EXPECT_FALSE(scene->enemyBulletList.contains(first));
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_TRUE(scene->enemyBulletList.contains(second));
    // One shield gone, 3 to 2, although two bullets overlapped the character: the pass stops
    // hurting after its first hit.
    EXPECT_EQ(settings().getInt("hudunNum"), 2);
    EXPECT_EQ(scene->faceAnimation->getCurrentMovementIndex(), 3) << "the hurt face";
    EXPECT_TRUE(scene->mainRole->invincible);

    // The stocked shield's blink lets the second one through the character.
    scene->updateCollisionWithMainRole(0);
    EXPECT_TRUE(scene->enemyBulletList.contains(second));
    EXPECT_EQ(settings().getInt("hudunNum"), 2);
    // Once the blink is over, the second one hits on a later frame.
    scene->mainRole->invincible = false;
    scene->updateCollisionWithMainRole(0);
    EXPECT_FALSE(scene->enemyBulletList.contains(second));
    EXPECT_EQ(settings().getInt("hudunNum"), 1);
}

TEST_F(CollisionsTest, BulletsFlyThroughAnInvincibleCharacter) {
    MainScene* scene = quietBattle();
    scene->mainRoleWuDi();
    int lives = scene->mainRole->lives;
    // Starts 200 points above the character and falls 5 a frame. After 60 frames it has moved 300
    // points and is 100 below the character, well past the 50 the check asks for.
    EnemyBullet* bullet = EnemyBullet::create(scene, scene->mainRole->getPosition() + Vec2{0, 200}, 0, -5, "ju.png");
    WeakPtr<EnemyBullet> watched(bullet);
    for (int f = 0; f < 60 && watched; ++f) step(1);
    EXPECT_LT(bullet->getPositionY(), scene->mainRole->getPositionY() - 50) << "it passed the character";
    EXPECT_EQ(scene->mainRole->lives, lives);
    EXPECT_EQ(scene->mainRole->state, MAINROLE_ALIVE);
    EXPECT_EQ(scene->faceAnimation->getCurrentMovementIndex(), 0);
}

// One level and what a missile does there: kill whatever shields are stocked, or deal damage that
// a shield can absorb.
struct MissileCase {
    int level;
    bool killsOutright;
};

// Joins the battle helpers with a parameter, so one test body runs once for each case in the list
// below.
class RisingMissile : public CollisionsTest, public ::testing::WithParamInterface<MissileCase> {};

TEST_P(RisingMissile, KillsOutrightOnLevelsFiveAndSixElseDealsItsDamage) {
    const MissileCase& c = GetParam();
    MainScene* scene = quietBattle(c.level);
    settings().setInt("hudunNum", 3);
    EnemyBulletUpMissile* missile = EnemyBulletUpMissile::create(scene, scene->mainRole->getPosition(), 0, 0, 1, nullptr);
    ASSERT_TRUE(missile);
    // The pass takes the missile out of its list and off its parent, so a reference is held to let
    // getParent be asked afterwards.
    RefPtr<EnemyBulletUpMissile> keep(missile);
    // Added only when it is not yet listed. A second entry could remain after the hit and make the
    // contains check below fail.
    if (!scene->upMissileList.contains(missile)) scene->upMissileList.pushBack(missile); // armed
    scene->updateCollisionWithMainRole(0);
    EXPECT_FALSE(scene->upMissileList.contains(missile));
    EXPECT_EQ(missile->getParent(), nullptr);
    EXPECT_EQ(scene->mainRole->state, c.killsOutright ? MAINROLE_DEAD : MAINROLE_ALIVE);
    EXPECT_EQ(settings().getInt("hudunNum"), c.killsOutright ? 3 : 2) << "a stocked shield helps only against its damage";
}

// Levels 4 and 5 sit on either side of the change in behaviour, so moving that limit by one level
// breaks a case.
INSTANTIATE_TEST_SUITE_P(Collisions, RisingMissile,
                         ::testing::Values(MissileCase{1, false}, MissileCase{4, false}, MissileCase{5, true},
                                           MissileCase{6, true}));

TEST_F(CollisionsTest, AnEnemyBodyHurtsTheCharacterOnceAndTakesNothing) {
    MainScene* scene = quietBattle();
    // Sound has to be on for the hit to play, as the test counts how often the sound was started.
    scene->soundOn = true;
    settings().setInt("hudunNum", 3);
    auto* body = StandInEnemy::create(scene, scene->mainRole->getPosition(), {60, 60});
    body->makeSolid();
    scene->updateCollisionWithMainRole(0);
    EXPECT_EQ(body->damageTaken, 0);
    EXPECT_EQ(settings().getInt("hudunNum"), 2);
    EXPECT_EQ(audio_->timesPlayed("sound/NPCDead_01.mp3"), 1);
    EXPECT_TRUE(scene->enemyList.contains(body)) << "the enemy stays";

    // Beside the character (boxes apart) nothing happens.
    scene->mainRole->invincible = false;
    body->setPosition(scene->mainRole->getPosition() + Vec2{200, 0});
    scene->updateCollisionWithMainRole(0);
    EXPECT_EQ(settings().getInt("hudunNum"), 2);
}

TEST_F(CollisionsTest, ALaserBoltKillsThroughStockedShieldsAndTheBossLaserToo) {
    MainScene* scene = quietBattle();
    settings().setInt("hudunNum", 3);
    settings().setInt("life", 5);
    // Lives are set both in the settings and on the character, so the two agree before the first
    // life is lost.
    scene->mainRole->lives = 5;
    EnemyLaserBullet* bolt = EnemyLaserBullet::create(scene, scene->mainRole->getPosition(), 0, 0, "bossCarLaser.png");
    ASSERT_TRUE(bolt);
    RefPtr<EnemyLaserBullet> keep(bolt);
    scene->updateCollisionWithMainRole(0);
    EXPECT_EQ(scene->mainRole->state, MAINROLE_DEAD);
    EXPECT_EQ(scene->mainRole->lives, 4);
    EXPECT_FALSE(scene->enemyLaserBulletList.contains(bolt));
    EXPECT_EQ(bolt->getParent(), nullptr);

    // The boss laser: nothing on a dead or invincible character.
    scene->collisionWithBossLaser();
    EXPECT_EQ(scene->mainRole->lives, 4);
    // The state is put back by hand so that invincibility alone has to stop the next laser call.
    scene->mainRole->state = MAINROLE_ALIVE;
    scene->mainRoleWuDi();
    scene->collisionWithBossLaser();
    EXPECT_EQ(scene->mainRole->lives, 4);
    scene->mainRole->invincible = false;
    scene->collisionWithBossLaser();
    EXPECT_EQ(scene->mainRole->lives, 3);
    EXPECT_EQ(settings().getInt("hudunNum"), 3);
}

TEST_F(CollisionsTest, TheMissileBurstHurtsOnlyACharacterInsideItAndNotAnInvincibleOne) {
    MainScene* scene = quietBattle();
    settings().setInt("hudunNum", 3);
    Vec2 p = scene->mainRole->getPosition();
    scene->missileCollisionWithMainRole(Rect(p.x + 300, p.y, 50, 50));
    EXPECT_EQ(settings().getInt("hudunNum"), 3);
    // The 50-point square is centred on the character in x and rises from its position, so it
    // overlaps the character. The earlier one began 300 points to the right.
    scene->missileCollisionWithMainRole(Rect(p.x - 25, p.y, 50, 50));
    EXPECT_EQ(settings().getInt("hudunNum"), 2);
    EXPECT_NE(scene->faceAnimation->getCurrentMovementIndex(), 3) << "the burst shows no hurt face";
    scene->missileCollisionWithMainRole(Rect(p.x - 25, p.y, 50, 50)); // the blink protects
    EXPECT_EQ(settings().getInt("hudunNum"), 2);
}

TEST_F(CollisionsTest, TheHurtFacePlaysSixLoopsThenTheNormalFaceComesBack) {
    MainScene* scene = quietBattle();
    ArmatureAnimation* face = scene->faceAnimation;
    ASSERT_TRUE(face);
    scene->hurtFace();
    int frames = 0;
    // The limit of 200 frames keeps a face that never changes back from hanging the test. The
    // check for movement 0 then fails instead.
    while (face->getCurrentMovementIndex() == 3 && frames < 200) {
        step(1);
        ++frames;
    }
    EXPECT_EQ(face->getCurrentMovementIndex(), 0);
    EXPECT_EQ(scene->faceLoopCount, 0);
    EXPECT_NEAR(frames, 60, 2) << "six loops of the 10-frame hurt movement";
    // Twice the length of the hurt face, time enough for a handler left behind to change the
    // movement again.
    step(120);
    EXPECT_EQ(face->getCurrentMovementIndex(), 0) << "the handler is gone";
}

// --- spinning bullets, the bomb, the shield ring ---------------------------------------------------

TEST_F(CollisionsTest, ASpinningBulletCancelsTheBulletsItOverlapsAndHurtsTheEnemy) {
    // One call does two jobs: it cancels the enemy bullets under the spinning bullet and then lets
    // it hit the enemy. Cancelling two bullets does not use it up, but the hit on the enemy does.
    MainScene* scene = quietBattle();
    scene->mainRoleWuDi();
    Enemy_AnimalArmature* enemy = stillEnemy(scene, "Enemy_AnimalArmature3", {240, 500});
    CollisionShapes outline(*enemy, enemy->getBoundingRect());
    Vec2 middle{outline.bounds().getMidX(), outline.bounds().getMidY()};
    EnemyBullet* a = stillBullet(scene, middle);
    EnemyBullet* b = stillBullet(scene, middle + Vec2{2, 0});
    // A control far from the spinning bullet, which shows that only overlapped bullets are
    // cancelled and not the whole list.
    EnemyBullet* far = stillBullet(scene, {60, 700});
    MainRoleBullet16* spin = MainRoleBullet16::create(scene, middle, 0, 0, true, 0);
    ASSERT_TRUE(spin);
    RefPtr<MainRoleBullet16> keep(spin);
    scene->updateCollisionWithEnemyBulletAndEnemy(0);
    EXPECT_FALSE(scene->enemyBulletList.contains(a));
    EXPECT_FALSE(scene->enemyBulletList.contains(b));
    EXPECT_TRUE(scene->enemyBulletList.contains(far));
    EXPECT_EQ(enemy->damageTaken, spin->damage);
    EXPECT_FALSE(scene->spinBulletList.contains(spin));
    EXPECT_EQ(spin->getParent(), nullptr);
}

TEST_F(CollisionsTest, ABombTickStopsAtADeadEnemyAndKillsWhatItCan) {
    MainScene* scene = quietBattle();
    auto* before = StandInEnemy::create(scene, {100, 600}, {40, 40});
    auto* dead = StandInEnemy::create(scene, {200, 600}, {40, 40});
    auto* after = StandInEnemy::create(scene, {300, 600}, {40, 40});
    dead->state = ENEMY_DEAD;
    scene->updateDaZhaoCollisionWithEnemy(0);
    EXPECT_EQ(before->damageTaken, scene->bombDamage);
    EXPECT_EQ(dead->damageTaken, 0);
    EXPECT_EQ(after->damageTaken, 0);

    // With the dead enemy off the list the next tick gets through to the end. `after` has then
    // taken exactly one tick, and the real enemy, one point short of its limit, dies.
    scene->enemyList.eraseObject(dead);
    Enemy_AnimalArmature* real = stillEnemy(scene, "Enemy_AnimalArmature3", {240, 500});
    real->damageTaken = real->hitPoints - 1;
    scene->updateDaZhaoCollisionWithEnemy(0);
    EXPECT_EQ(real->state, ENEMY_DEAD);
    EXPECT_FALSE(scene->enemyList.contains(real));
    EXPECT_EQ(after->damageTaken, scene->bombDamage);
}

TEST_F(CollisionsTest, TheBombClearsEveryEnemyProjectileEachFrame) {
    MainScene* scene = quietBattle();
    for (int n = 0; n < 5; ++n) stillBullet(scene, {float(100 + 40 * n), 600});
    EnemyBulletUpMissile* missile = EnemyBulletUpMissile::create(scene, {240, 700}, 0, 0, 0, nullptr);
    // The bomb can only clear what is listed, so the missile is put in its list if creation has
    // not done so.
    if (!scene->upMissileList.contains(missile)) scene->upMissileList.pushBack(missile);
    WeakPtr<EnemyBulletUpMissile> watched(missile);
    scene->updateDaZhaoCollisionWithBullet(0);
    EXPECT_TRUE(scene->enemyBulletList.empty());
    EXPECT_TRUE(scene->upMissileList.empty());
    // One frame lets the last references go. The empty weak pointer shows that the missile was
    // freed and not merely unlisted.
    step(1);
    EXPECT_FALSE(watched);
}

// Distance of the bullet from the ring's centre, the ring's scale, and whether the bullet should
// vanish.
struct RingCase {
    float distance;
    float scale;
    bool cancelled;
};

class ShieldRing : public CollisionsTest, public ::testing::WithParamInterface<RingCase> {};

// The ring cancels inside 218 points, and on its edge within 10 points of 218 × scale.
TEST_P(ShieldRing, CancelsInsideItsFirstRadiusAndOnItsGrowingEdge) {
    const RingCase& c = GetParam();
    MainScene* scene = quietBattle();
    scene->mainRoleWuDi();
    scene->mainRole->huDunExplode();
    Sprite* ring = scene->mainRole->shieldBurst.get();
    ASSERT_TRUE(ring);
    // The ring grows through its actions. They are stopped so that the scale set next is the one
    // the pass reads.
    ring->stopAllActions();
    ring->setScale(c.scale);
    // The factors 0.6 and 0.8 form a vector of length 1, so the offset is exactly `distance` long
    // and off both axes. For 300 it is (180, 240).
    Vec2 at = scene->shieldCenter + Vec2{c.distance * 0.6f, c.distance * 0.8f};
    EnemyBullet* bullet = stillBullet(scene, at);
    int gems = countChildren<GemMove>(scene);
    scene->updateDunExplodeCollisionWithEnemyBullet(0);
    EXPECT_EQ(!scene->enemyBulletList.contains(bullet), c.cancelled);
    EXPECT_EQ(countChildren<GemMove>(scene), gems + (c.cancelled ? 1 : 0)) << "a cancelled bullet turns into a gem";
}

// For a bullet at 300, scale 1.30 puts the edge at 283.4, which is 16.6 away and a miss, while
// 1.34 gives 292.1 and 1.41 gives 307.4, both within 10. At 1.45 the edge has passed, at 316.1. At
// scale 2 the edge is at 436: a bullet at 217 still goes because it is inside 218, and one at 400
// stays.
INSTANTIATE_TEST_SUITE_P(Collisions, ShieldRing,
                         ::testing::Values(RingCase{300, 1.0f, false}, RingCase{300, 1.30f, false}, RingCase{300, 1.34f, true},
                                           RingCase{300, 1.41f, true}, RingCase{300, 1.45f, false}, RingCase{100, 1.0f, true},
                                           RingCase{217, 2.0f, true}, RingCase{400, 2.0f, false}));

// --- the outline itself -----------------------------------------------------------------------------

TEST(CollisionShapesTest, TakesRectanglesThroughTheOwnersTransform) {
    // This test has no fixture, so it resets the shared Director itself, here and again at the
    // end, to leave nothing behind for other tests.
    Director::instance().reset();
    Node* owner = Node::create();
    owner->setContentSize({100, 100});
    owner->setAnchorPoint({0.5f, 0});
    owner->setPosition(200, 300);
    std::vector<Rect> local{{10, 10, 20, 40}};
    CollisionShapes placed(*owner, local);
    ASSERT_EQ(placed.rects().size(), 1u);
    // The anchor is at the middle of the bottom edge, so the owner's lower left corner is at (200
    // - 50, 300) = (150, 300). Adding the local (10, 10) gives (160, 310).
    EXPECT_EQ(placed.rects()[0], (Rect{160, 310, 20, 40}));
    owner->setRotation(90); // clockwise: the tall rectangle lies down
    // The same object is placed again after each change to the owner, as the rectangles do not
    // follow the owner by themselves.
    placed.place(*owner, local);
    EXPECT_NEAR(placed.rects()[0].size.width, 40, 1e-3);
    EXPECT_NEAR(placed.rects()[0].size.height, 20, 1e-3);
    owner->setRotation(0);
    owner->setScale(2);
    placed.place(*owner, local);
    // Scale 2 doubles the local width of 20 to 40. The next check shows that a point on the
    // outline's lower left corner counts as inside.
    EXPECT_NEAR(placed.rects()[0].size.width, 40, 1e-3);
    EXPECT_TRUE(placed.contains(placed.bounds().origin));
    EXPECT_FALSE(placed.intersects(Rect{0, 0, 10, 10}));
    Director::instance().reset();
}

} // namespace
