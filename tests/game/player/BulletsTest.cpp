// The player's projectiles: the kinds' table, straight and angled flight, the bounds, the
// spinning side shot and the homing bullet's launch loop, target choice and steering.
#include "game/enemies/StandInEnemy.h"
#include "game/field/BattleFixture.h"

#include "player/MainRoleBullet.h"
#include "player/MainRoleBullet16.h"
#include "player/MainRoleBulletTrace.h"

#include <cmath>
#include <cstddef>
#include <numbers>
#include <ostream>

using namespace engine;
using gametest::BattleTest;

namespace {

using Factory = MainRoleBullet* (*)(MainScene*, const Vec2&, float, float);
// Gives the static create of each kind one common signature, so that its address fits Factory and
// the table below can hold it; the pointer comes back as the base type.
template <int Kind> MainRoleBullet* make(MainScene* scene, const Vec2& position, float angle, float speed) {
    return MainRoleBulletOf<Kind>::create(scene, position, angle, speed);
}

// One row per kind: how to make it and what a fresh bullet of that kind must show.
struct KindCase {
    Factory factory;
    const char* name;
    const char* picture;
    int damage;
    // True if the tilt also moves the bullet sideways. The upright kinds take an angle too and
    // show it as their rotation, but keep their x.
    bool angled;
};

// Kind 16 has no row, because its create takes other arguments and it flies differently; it has
// its own tests below. The bounds test takes the picture of kind 4 from here by index 3, so a row
// put in above that one would give it the wrong height.
const KindCase kKinds[] = {
    {&make<1>, "MainRoleBullet1", "bear_bullet_2_1.png", 2, false},
    {&make<2>, "MainRoleBullet2", "bear_bullet_3_1.png", 1, false},
    {&make<3>, "MainRoleBullet3", "bear_bullet_4_1.png", 3, false},
    {&make<4>, "MainRoleBullet4", "bear_bullet_5_1.png", 2, true},
    {&make<5>, "MainRoleBullet5", "bear_bullet_6_1.png", 4, true},
    {&make<6>, "MainRoleBullet6", "bear_bullet_7_1.png", 2, true},
    {&make<7>, "MainRoleBullet7", "bear_bullet_8_1.png", 4, true},
    {&make<8>, "MainRoleBullet8", "bear_bullet_9_1.png", 6, true},
    {&make<9>, "MainRoleBullet9", "bear_bullet_10_1.png", 4, true},
    {&make<10>, "MainRoleBullet10", "bear_bullet_11_1.png", 8, true},
    {&make<11>, "MainRoleBullet11", "bear_bullet_12_1.png", 1, true},
    {&make<12>, "MainRoleBullet12", "bear_bullet_13_1.png", 3, true},
    {&make<13>, "MainRoleBullet13", "bear_bullet_14_1.png", 8, true},
    {&make<14>, "MainRoleBullet14", "bear_bullet_15_1.png", 5, true},
    {&make<15>, "MainRoleBullet15", "bear_bullet_16_1.png", 10, true},
    {&make<17>, "MainRoleBullet17", "bear_bullet_18_1.png", 12, false},
    {&make<18>, "MainRoleBullet18", "bear_bullet_19_1.png", 16, false},
};

// Rotations are in degrees, clockwise from straight up, so in these tests the sine of an angle
// gives the x part of a direction and the cosine the y part.
float radians(float degrees) {
    return degrees * std::numbers::pi_v<float> / 180.0f;
}

// Takes its parameter from a row of kKinds, so a new kind needs a row there and no new test.
class BulletKindTest : public BattleTest, public ::testing::WithParamInterface<KindCase> {};

// Each kind: its picture, damage, tilt, list and z; upright kinds rise straight, angled ones drift.
TEST_P(BulletKindTest, BuildsAndFliesAsItsRowSays) {
    const KindCase& c = GetParam();
    MainScene* scene = battle();
    ASSERT_TRUE(scene);
    // The upright kinds get a tilt as well, and not zero, so that a sideways shift or drift they
    // should not have would show in the x checks below.
    const float angle = c.angled ? 10.0f : -15.0f, speed = 15;
    MainRoleBullet* bullet = c.factory(scene, {240, 100}, angle, speed);
    ASSERT_TRUE(bullet);
    EXPECT_STREQ(bullet->className(), c.name);
    EXPECT_EQ(bullet->damage, c.damage);
    EXPECT_FALSE(bullet->noHitEffect);
    // The picture is compared by texture, which works because two sprites made from the same file
    // share one.
    Sprite* reference = Sprite::create(c.picture);
    ASSERT_TRUE(reference);
    EXPECT_EQ(bullet->getTexture(), reference->getTexture());
    EXPECT_EQ(bullet->getRotation(), angle);
    EXPECT_EQ(bullet->getAnchorPoint(), (Vec2{0.5f, 1.0f}));
    EXPECT_EQ(bullet->getLocalZOrder(), 6);
    EXPECT_TRUE(isChildOf(bullet, scene));
    EXPECT_TRUE(scene->roleBulletList.contains(bullet));
    EXPECT_TRUE(scene->spinBulletList.empty());

    float height = bullet->getContentSize().height;
    // The anchor is the middle of the top edge, so the position is the bullet's head. Moving it by
    // height * sin(angle) leaves the middle of the tilted bullet's tail at the requested x of 240;
    // y is not corrected and stays at 100.
    float x0 = c.angled ? 240 + height * std::sin(radians(angle)) : 240;
    // An angled bullet climbs by the full speed each frame and drifts by speed * tan(angle), which
    // keeps its path in line with its tilt.
    float drift = c.angled ? speed * std::tan(radians(angle)) : 0;
    EXPECT_NEAR(bullet->getPositionX(), x0, 1e-3);
    EXPECT_NEAR(bullet->xStep, drift, 1e-4);
    if (c.angled) {
        // A fixed number to hold the formula above to: 15 * tan(10°) = 15 * 0.17633 = 2.645.
        EXPECT_NEAR(drift, 2.645f, 1e-3);
    }
    // Four frames bring the bullet 60 points up, and an angled one about 10.6 points to the right.
    step(4);
    EXPECT_NEAR(bullet->getPositionX(), x0 + 4 * drift, 1e-3);
    EXPECT_NEAR(bullet->getPositionY(), 100 + 4 * speed, 1e-3);
}

// GoogleTest finds this through the namespace of its argument and prints the kind's name in its
// messages instead of the bytes of the row.
void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.name;
}

// The last argument names each instance after its row, so the names must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Kinds, BulletKindTest, ::testing::ValuesIn(kKinds),
                         [](const auto& p) { return std::string(p.param.name); });

// A flight toward one edge. The two frame counts on either side of the edge pin down both where it
// is and that lying exactly on it still counts as inside.
struct BoundsCase {
    const char* name;
    Vec2 start;
    float angle, speed;
    int framesInside; ///< frames after which it is still there; it leaves in the next one (-1: stays)
};

class BulletBoundsTest : public BattleTest, public ::testing::WithParamInterface<BoundsCase> {};

// Runs up to the last frame inside, checks that the bullet is still in play, then runs one frame
// more and expects it to be gone from the list and the scene.
TEST_P(BulletBoundsTest, LeavesTheListAndTheSceneOnceOutside) {
    const BoundsCase& c = GetParam();
    MainScene* scene = battle();
    ASSERT_TRUE(scene);
    // `start` is where the bullet is once placed: an angled one is first shifted by its height.
    Vec2 start = c.start;
    if (c.angle != 0) {
        // Row 3 is kind 4, the kind made for the angled cases below. The two must go together,
        // since the correction uses the height of that picture.
        Sprite* picture = Sprite::create(kKinds[3].picture);
        ASSERT_TRUE(picture);
        // Takes off beforehand what create will add. At -45 degrees the sine is -0.707, so start.x
        // goes up by 0.707 of the height and create brings it back down to the x of the case.
        start.x -= picture->getContentSize().height * std::sin(radians(c.angle));
    }
    // The reference keeps the bullet alive after it has left the scene, so that the checks at the
    // end can still read it. Angle 0 uses an upright kind, other angles an angled one.
    RefPtr<MainRoleBullet> bullet(c.angle == 0 ? make<1>(scene, start, 0, c.speed) : make<4>(scene, start, c.angle, c.speed));
    ASSERT_TRUE(bullet);
    EXPECT_NEAR(bullet->getPositionX(), c.start.x, 1e-3);
    // A case marked -1 flies 30 frames and ends after the checks that it is still there.
    int inside = c.framesInside < 0 ? 30 : c.framesInside;
    step(inside);
    EXPECT_TRUE(scene->roleBulletList.contains(bullet.get()));
    EXPECT_TRUE(isChildOf(bullet.get(), scene));
    if (c.framesInside < 0) return;
    step(1);
    EXPECT_FALSE(scene->roleBulletList.contains(bullet.get()));
    EXPECT_EQ(bullet->getParent(), nullptr);
    // The bullet outlives its removal here, so its flight has to be stopped as well as its place
    // in the list given up.
    EXPECT_FALSE(bullet->isScheduled(&MainRoleBullet::move));
}

void PrintTo(const BoundsCase& c, std::ostream* os) {
    *os << c.name;
}

// The rows bracket the edges y 900, x -100 and x 580. From 880 at speed 10 the bullet is at 900
// after two frames and stays, then leaves at 910. From -85 at -45 degrees it drifts 10 a frame:
// -95 stays, -105 leaves. From 570 at 45 degrees, 580 stays and 590 leaves.
INSTANTIATE_TEST_SUITE_P(Edges, BulletBoundsTest,
                         ::testing::Values(BoundsCase{"TopAt901InTheFirstFrame", {240, 890}, 0, 11, 0},
                                           BoundsCase{"TopAt900Stays", {240, 880}, 0, 10, 2},
                                           BoundsCase{"LeftEdgeExactlyStays", {-100, 0}, 0, 1, -1},
                                           BoundsCase{"DriftsOutLeft", {-85, 0}, -45, 10, 1},
                                           BoundsCase{"RightEdgeExactlyStays", {570, 0}, 45, 10, 1}),
                         [](const auto& p) { return std::string(p.param.name); });

// A preview has a panel for its parent and is in no bullet list, yet the same upper edge ends its
// flight: 880 + 15 = 895 stays, 910 is above 900 and leaves.
TEST_F(BattleTest, PreviewBulletFliesInItsPanelWithoutAList) {
    MainScene* scene = battle();
    ASSERT_TRUE(scene);
    Node* panel = Node::create();
    scene->addChild(panel);
    RefPtr<MainRoleBullet> bullet(MainRoleBullet17::createPreview(panel, {240, 880}, 0, 15));
    ASSERT_TRUE(bullet);
    EXPECT_TRUE(isChildOf(bullet.get(), panel));
    EXPECT_TRUE(scene->roleBulletList.empty());
    step(1);
    EXPECT_EQ(bullet->getPositionY(), 895);
    step(1);
    EXPECT_EQ(bullet->getParent(), nullptr);
}

// The heading, which steers the flight, and the rotation, which is the visible spin, are separate
// values here. The shot starts at heading 90 with speed 1 and turns by -5 a frame.
TEST_F(BattleTest, SpinningShotSweepsThenFreezesItsHeading) {
    MainScene* scene = battle();
    ASSERT_TRUE(scene);
    RefPtr<MainRoleBullet16> shot(MainRoleBullet16::create(scene, {240, 100}, 90, 1, false, -5));
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->damage, 4);
    EXPECT_EQ(shot->getAnchorPoint(), (Vec2{0.5f, 0.5f}));
    EXPECT_TRUE(scene->spinBulletList.contains(shot.get()));
    EXPECT_FALSE(scene->roleBulletList.contains(shot.get()));
    EXPECT_EQ(shot->getNumberOfRunningActions(), 1u);
    // Read back from the shot, so that the path is checked frame by frame whatever place create
    // gave it.
    Vec2 expected = shot->getPosition();
    float heading = 90;
    for (int f = 1; f <= 40; ++f) {
        step(1);
        // The turn comes before the move, so the first frame already flies along 85. The limit is
        // tested before turning: after 30 frames the heading is -60, which still passes, so frame
        // 31 turns it to -65 and there it stays.
        if (heading >= -60) heading -= 5;
        expected += Vec2{std::sin(radians(heading)), std::cos(radians(heading))};
        ASSERT_EQ(shot->heading, heading) << "frame " << f;
        ASSERT_NEAR(shot->getPositionX(), expected.x, 1e-3);
        ASSERT_NEAR(shot->getPositionY(), expected.y, 1e-3);
    }
    EXPECT_EQ(shot->heading, -65);
    EXPECT_EQ(shot->headingStep, 0);
    // Spins a full turn every 0.5 s.
    EXPECT_NEAR(std::fmod(shot->getRotation(), 360.0f), 360.0f * 10 / 30, 1e-2);
}

// With a turn of 0 the shot flies straight left, 10 points a frame from -150. At -200 after five
// frames it is still in play and at -210 after six it is gone, while the bullets above already
// leave below -100.
TEST_F(BattleTest, SpinningShotLeavesByTheWiderSideBounds) {
    MainScene* scene = battle();
    ASSERT_TRUE(scene);
    RefPtr<MainRoleBullet16> shot(MainRoleBullet16::create(scene, {-150, 100}, -90, 10, false, 0));
    ASSERT_TRUE(shot);
    step(5);
    EXPECT_TRUE(scene->spinBulletList.contains(shot.get()));
    step(1);
    EXPECT_FALSE(scene->spinBulletList.contains(shot.get()));
    EXPECT_EQ(shot->getParent(), nullptr);
    // The box is centred on the position because the anchor is the middle. It keeps the plain
    // width and height of the picture, although the shot has spun for six frames by now.
    Rect box = shot->getMyBoundingBox();
    EXPECT_FLOAT_EQ(box.origin.x, shot->getPositionX() - shot->getContentSize().width / 2);
    EXPECT_FLOAT_EQ(box.size.height, shot->getContentSize().height);
}

// Shared helpers for the homing bullet, which goes through three stages: the launch loop, straight
// flight without a target, and steering toward one.
class HomingTest : public BattleTest {
protected:
    // Starts pointing down (180) at speed 5 with damage 30. The spin is in degrees a frame and
    // sets the length of the loop: 45 ends it in the fifth frame, 90 in the third.
    MainRoleBulletTrace* launch(MainScene* scene, int spinStep, Vec2 at = {240, 300}) {
        return MainRoleBulletTrace::create(scene, at, 180, 5, spinStep, 30, "traceBullet1.png");
    }
    static gametest::StandInEnemy* enemyAt(MainScene* scene, Vec2 position) {
        return gametest::StandInEnemy::create(scene, position, {40, 60});
    }
};

TEST_F(HomingTest, LaunchLoopTurnsUntilAFullTurnThenPointsUpAndSeeks) {
    MainScene* scene = battle();
    ASSERT_TRUE(scene);
    MainRoleBulletTrace* bullet = launch(scene, 45);
    ASSERT_TRUE(bullet);
    EXPECT_EQ(bullet->getLocalZOrder(), 1000);
    EXPECT_EQ(bullet->damage, 30);
    ASSERT_TRUE(bullet->streak);
    EXPECT_TRUE(isChildOf(bullet->streak.get(), scene));
    EXPECT_EQ(bullet->streak->getLocalZOrder(), 100);
    EXPECT_EQ(bullet->streak->getStroke(), 14);
    const Vec2 start = bullet->getPosition();
    // The first frame, for example, moves (0, -5) along 180 and then (-3.54, -3.54) along 225,
    // together (-3.54, -8.54). The bullet therefore covers two steps a frame while it loops.
    for (float rotation : {225.0f, 270.0f, 315.0f, 360.0f}) {
        // Its own flight moves it a step along the old rotation, the launch loop one along the new.
        Vec2 expected = bullet->getPosition() + Vec2{5 * std::sin(radians(rotation - 45)), 5 * std::cos(radians(rotation - 45))} +
                        Vec2{5 * std::sin(radians(rotation)), 5 * std::cos(radians(rotation))};
        step(1);
        EXPECT_EQ(bullet->getRotation(), rotation);
        EXPECT_NEAR(bullet->getPositionX(), expected.x, 1e-3);
        EXPECT_NEAR(bullet->getPositionY(), expected.y, 1e-3);
        EXPECT_EQ(bullet->streak->getPosition(), bullet->getPosition());
        EXPECT_FALSE(bullet->isScheduled(&MainRoleBulletTrace::seekEnemy));
    }
    ASSERT_FALSE(bullet->streak->points().empty());
    EXPECT_EQ(bullet->streak->points().front().position, start) << "the trail starts at the bullet, not at the origin";
    // The frame after 360 ends the loop: the rotation is set to 0 and the search for enemies takes
    // over from the turning.
    step(1);
    EXPECT_EQ(bullet->getRotation(), 0);
    EXPECT_TRUE(bullet->isScheduled(&MainRoleBulletTrace::seekEnemy));
    EXPECT_FALSE(bullet->isScheduled(&MainRoleBulletTrace::updateRotationAndMove));
}

TEST_F(HomingTest, NegativeSpinEndsBelowZeroAndStreakFollowsTheDamage) {
    MainScene* scene = battle();
    ASSERT_TRUE(scene);
    MainRoleBulletTrace* bullet = MainRoleBulletTrace::create(scene, {240, 300}, 180, 5, -45, 50, "traceBullet3.png");
    ASSERT_TRUE(bullet);
    ASSERT_TRUE(bullet->streak);
    // Twice the stroke of 14 that the bullet with damage 30 has above.
    EXPECT_EQ(bullet->streak->getStroke(), 28);
    // The second 0 is the frame that ends the loop; turning on would have given -45.
    for (float rotation : {135.0f, 90.0f, 45.0f, 0.0f, 0.0f}) {
        step(1);
        EXPECT_EQ(bullet->getRotation(), rotation);
    }
    EXPECT_TRUE(bullet->isScheduled(&MainRoleBulletTrace::seekEnemy));
    MotionStreak* streak = bullet->streak.get();
    // The trail is a child of the scene and not of the bullet, so taking out the bullet alone
    // would leave it behind; removeSelf has to take out both.
    bullet->removeSelf();
    EXPECT_FALSE(isChildOf(streak, scene));
    EXPECT_FALSE(isChildOf(bullet, scene));
}

TEST_F(HomingTest, PicksTheNearestEnemyAndTiesKeepTheEarlierOne) {
    MainScene* scene = battle();
    ASSERT_TRUE(scene);
    MainRoleBulletTrace* bullet = launch(scene, 90);
    ASSERT_TRUE(bullet);
    step(4); // the launch loop ends; from here it flies straight up until it has a target
    Vec2 p = bullet->getPosition();
    enemyAt(scene, p + Vec2{0, 400});
    // The two stand mirrored about the bullet's path, so they stay equally far while it climbs.
    // The enemy straight above comes first in order but is much farther away, which shows that
    // distance counts before order.
    auto* tieA = enemyAt(scene, p + Vec2{-100, 100});
    enemyAt(scene, p + Vec2{100, 100});
    // Targets are chosen every 0.1 s, so six frames are sure to include one choice.
    step(6);
    EXPECT_TRUE(bullet->target.is(tieA));
    EXPECT_TRUE(bullet->isScheduled(&MainRoleBulletTrace::seekRotation));
}

TEST_F(HomingTest, FliesStraightWithoutEnemiesAndTurnsOnceOneAppears) {
    MainScene* scene = battle();
    ASSERT_TRUE(scene);
    MainRoleBulletTrace* bullet = launch(scene, 90, {240, 100});
    ASSERT_TRUE(bullet);
    // Three frames for the loop at 90 degrees a frame, then six until the first search, which
    // finds nobody.
    step(3 + 6);
    // Without a target the flight runs on move1, with one on move. The checks here and after the
    // enemy appears expect the switch to stop the one as it starts the other.
    EXPECT_TRUE(bullet->isScheduled(&MainRoleBullet::move1));
    EXPECT_FALSE(bullet->isScheduled(&MainRoleBullet::move));
    EXPECT_FALSE(bullet->target);
    Vec2 before = bullet->getPosition();
    step(6);
    EXPECT_EQ(bullet->getRotation(), 0);
    EXPECT_NEAR(bullet->getPositionX(), before.x, 1e-3);
    EXPECT_NEAR(bullet->getPositionY(), before.y + 30, 1e-3);

    auto* enemy = enemyAt(scene, bullet->getPosition() + Vec2{300, 200});
    step(6);
    EXPECT_TRUE(bullet->target.is(enemy));
    EXPECT_TRUE(bullet->isScheduled(&MainRoleBullet::move));
    EXPECT_FALSE(bullet->isScheduled(&MainRoleBullet::move1));
    step(1); // the turn is chosen after this frame's flight
    EXPECT_EQ(bullet->turnStep, 20);
    EXPECT_EQ(bullet->getRotation(), 0);
    step(1);
    EXPECT_EQ(bullet->getRotation(), 20);
    // It turns clockwise toward the enemy until its head leads its tail by 24 points, no further.
    step(30);
    Vec2 toEnemy = enemy->getPosition() - bullet->getPosition();
    // The arguments are x before y because the angle is measured clockwise from straight up. The
    // bound below allows one turn of 20 degrees beyond this direction.
    float wanted = std::atan2(toEnemy.x, toEnemy.y) * 180 / std::numbers::pi_v<float>;
    EXPECT_GT(bullet->getRotation(), 0);
    EXPECT_LE(bullet->getRotation(), wanted + 20);
    // The marker's origin serves as the tail. The straighter the bullet points at its aim, the
    // farther its tail is from it than its head, so the difference of the two distances measures
    // the aim without any angle.
    Vec2 tail = bullet->marker->convertToWorldSpace({0, 0});
    EXPECT_GE(bullet->aimPoint.distance(tail) - bullet->aimPoint.distance(bullet->getPosition()),
              23.5f); // less the drift of one step after the last check
}

// An enemy's place around a bullet that points straight up, and the turn a frame expected from it.
struct TurnCase {
    const char* name;
    Vec2 offset; ///< of the enemy from the bullet
    int turnStep;
};

class HomingTurnTest : public HomingTest, public ::testing::WithParamInterface<TurnCase> {};

// The rotation must be exactly 0 before the enemy appears, since the expected signs hold for a
// bullet pointing up. The target is chosen within six frames and the turn in the frame after.
TEST_P(HomingTurnTest, TurnsTheShortWay) {
    const TurnCase& c = GetParam();
    MainScene* scene = battle();
    ASSERT_TRUE(scene);
    MainRoleBulletTrace* bullet = launch(scene, 90, {240, 300});
    ASSERT_TRUE(bullet);
    step(4);
    ASSERT_EQ(bullet->getRotation(), 0);
    enemyAt(scene, bullet->getPosition() + c.offset);
    step(6);
    ASSERT_TRUE(bullet->target);
    step(1);
    EXPECT_EQ(bullet->turnStep, c.turnStep);
}

void PrintTo(const TurnCase& c, std::ostream* os) {
    *os << c.name;
}

// As placed, the enemies lie at about 37, -37, 143 and -143 degrees. Even those below are nearer
// on their own side (143 against 217), so the sign of the turn follows the sign of x.
INSTANTIATE_TEST_SUITE_P(Quadrants, HomingTurnTest,
                         ::testing::Values(TurnCase{"RightAbove", {150, 200}, 20}, TurnCase{"LeftAbove", {-150, 200}, -20},
                                           TurnCase{"RightBelow", {150, -200}, 20}, TurnCase{"LeftBelow", {-150, -200}, -20}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(HomingTest, ForgetsAKilledTargetAndPicksAnother) {
    MainScene* scene = battle();
    ASSERT_TRUE(scene);
    MainRoleBulletTrace* bullet = launch(scene, 90);
    ASSERT_TRUE(bullet);
    auto* first = enemyAt(scene, {240, 600});
    step(4 + 6);
    ASSERT_TRUE(bullet->target.is(first));
    // Made while the first is still alive, so it cannot get the first one's memory; that case has
    // its own test below.
    auto* second = enemyAt(scene, {400, 700});
    scene->enemyList.eraseObject(first);
    first->removeFromParentAndCleanup(true);
    step(6);
    EXPECT_TRUE(bullet->target.is(second));
}

// An enemy whose memory always comes from one slot, so the next one made after a free gets the
// freed one's address, as an allocator may hand it out.
class SlotEnemy : public gametest::StandInEnemy {
public:
    using StandInEnemy::StandInEnemy;
    // Names this class to the base's factory, so that the object is allocated by the operator new
    // below.
    static SlotEnemy* create(MainScene* scene, Vec2 position) {
        return StandInEnemy::create<SlotEnemy>(scene, position, {40, 60});
    }
    // Hands out the one slot. A second enemy made before the first is freed, or one too big for
    // the slot, fails the test.
    static void* operator new(size_t size) {
        EXPECT_FALSE(taken_) << "one slot enemy at a time";
        EXPECT_LE(size, sizeof(slot_));
        taken_ = true;
        return slot_;
    }
    // Only marks the slot as free, so the next allocation returns the same address.
    static void operator delete(void*) { taken_ = false; }

private:
    // The size is that of the base plus some room, because the size of SlotEnemy itself is not
    // known inside its own definition. The alignment is the one any ordinary object may need.
    alignas(std::max_align_t) static inline unsigned char slot_[sizeof(StandInEnemy) + 64];
    static inline bool taken_ = false;
};

// A target that is freed and whose memory goes to the next enemy: the bullet does not take the
// newcomer for its old target but chooses afresh, and the nearer enemy wins.
TEST_F(HomingTest, AFreedTargetsAddressReusedByANewEnemyIsNotTheTarget) {
    MainScene* scene = battle();
    ASSERT_TRUE(scene);
    MainRoleBulletTrace* bullet = launch(scene, 90);
    ASSERT_TRUE(bullet);
    SlotEnemy* first = SlotEnemy::create(scene, {240, 600});
    step(4 + 6);
    ASSERT_TRUE(bullet->target.is(first));
    // Kept only to compare addresses; the enemy itself is gone by the time it is used.
    const void* oldAddress = first;
    scene->enemyList.eraseObject(first);
    first->removeFromParentAndCleanup(true);
    step(1); // freed when the frame's pool drains
    // The target must read as empty as soon as the enemy is freed, without waiting for the next
    // search.
    EXPECT_FALSE(bullet->target);
    // Within the same 0.1 s: a near enemy, and a far one at the old address.
    auto* near = enemyAt(scene, bullet->getPosition() + Vec2{0, 150});
    SlotEnemy* newcomer = SlotEnemy::create(scene, {20, 790});
    // Makes sure the memory really was used again; otherwise the checks below would prove nothing.
    ASSERT_EQ(static_cast<const void*>(newcomer), oldAddress);
    step(6);
    EXPECT_FALSE(bullet->target.is(newcomer));
    EXPECT_TRUE(bullet->target.is(near));
}

// Starts far above the 900 where other bullets end. At 5 points a frame it needs about 40 frames
// from 1300 to 1500, so it is still in play after 20 and gone after 50.
TEST_F(HomingTest, SteeringBulletLeavesTheWideBoundsWithItsTrail) {
    MainScene* scene = battle();
    ASSERT_TRUE(scene);
    RefPtr<MainRoleBulletTrace> bullet(launch(scene, 90, {240, 1300}));
    ASSERT_TRUE(bullet);
    // Held separately, so that the trail can still be checked once the bullet has been removed.
    RefPtr<MotionStreak> streak(bullet->streak);
    ASSERT_TRUE(streak);
    enemyAt(scene, {240, 1700});
    step(20);
    ASSERT_TRUE(bullet->isScheduled(&MainRoleBullet::move));
    ASSERT_TRUE(scene->roleBulletList.contains(bullet.get()));
    step(30);
    EXPECT_FALSE(scene->roleBulletList.contains(bullet.get()));
    EXPECT_EQ(bullet->getParent(), nullptr);
    EXPECT_EQ(streak->getParent(), nullptr);
    EXPECT_GT(bullet->getPositionY(), 1500);
}

} // namespace

namespace {

// The preview's homing bullet: its trail and itself go into the panel, the launch loop runs as in
// battle, then it flies straight up (enemies or not) and leaves above y 900 with its trail.
TEST_F(HomingTest, PreviewBulletLoopsThenFliesStraightUpAndLeavesWithItsTrail) {
    MainScene* scene = battle();
    ASSERT_TRUE(scene);
    Node* panel = Node::create();
    scene->addChild(panel, 20000);
    // A possible target in the scene, there to show that the preview ignores it.
    enemyAt(scene, {400, 500});
    RefPtr<MainRoleBulletTrace> bullet(
        MainRoleBulletTrace::createPreview(panel, {240, 100}, 180, 25, 45, 50, "traceBullet3.png"));
    ASSERT_TRUE(bullet);
    EXPECT_EQ(bullet->getParent(), panel);
    EXPECT_FALSE(scene->roleBulletList.contains(bullet.get()));
    EXPECT_EQ(bullet->damage, 50);
    RefPtr<MotionStreak> streak(bullet->streak);
    ASSERT_TRUE(streak);
    EXPECT_EQ(streak->getParent(), panel);
    EXPECT_EQ(streak->getLocalZOrder(), 100);
    for (float rotation : {225.0f, 270.0f, 315.0f, 360.0f, 0.0f}) {
        step(1);
        EXPECT_EQ(bullet->getRotation(), rotation);
    }
    EXPECT_FALSE(bullet->isScheduled(&MainRoleBulletTrace::updateRotationAndMove));
    // Read only now, because the loop has moved the bullet away from where it was made.
    float y = bullet->getPositionY(), x = bullet->getPositionX();
    int frames = 0;
    // The limit of 100 keeps a bullet that never leaves from hanging the test; some 800 points at
    // 25 a frame take about 32 frames.
    while (bullet->getParent() && frames < 100) {
        EXPECT_NEAR(bullet->getPositionY(), y + 25.0f * float(frames), 1e-2);
        EXPECT_NEAR(bullet->getPositionX(), x, 1e-3);
        EXPECT_FALSE(bullet->target) << "a preview bullet chases nothing";
        EXPECT_EQ(streak->getPosition(), bullet->getPosition());
        step(1);
        ++frames;
    }
    EXPECT_EQ(bullet->getParent(), nullptr);
    EXPECT_EQ(streak->getParent(), nullptr);
    EXPECT_GT(bullet->getPositionY(), 900);
    // One step back it was still at or below 900, so it did not stay a frame too long.
    EXPECT_LE(bullet->getPositionY() - 25, 900) << "it leaves on the first frame above 900";
    EXPECT_FALSE(bullet->isScheduled(&MainRoleBulletTrace::seekEnemy));
}

} // namespace
