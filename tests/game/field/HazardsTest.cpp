// Airdrops, the portal wall, the fan and saw groups and the tyre tracks.
#include "game/field/BattleFixture.h"

#include "armature/ArmatureAnimation.h"
#include "base/RefPtr.h"
#include "field/hazards/Airdrop.h"
#include "field/hazards/PortalOfWall.h"
#include "field/hazards/SpinningGroup.h"
#include "field/hazards/luntaiyin.h"
#include "player/MainRoleBullet.h"
#include "player/MainRole_Armature.h"

#include <cmath>

using namespace engine;
using gametest::BattleTest;

namespace {

// Shared by the hazard tests. The character is made vulnerable but too strong to die, and the road
// stands still, so damage and movement seen in a test come from the hazard under test.
class HazardsTest : public BattleTest {
protected:
    MainScene* scene = nullptr;
    MainRole_Armature* role = nullptr;

    void start(int level = 3, int character = 1) {
        // Has to be set before battle() builds the scene, as the starting shield is decided there.
        settings().setInt("hudunNum", 0); // no shield goes on at the start
        scene = battle(level, character);
        ASSERT_TRUE(scene);
        role = scene->mainRole;
        ASSERT_TRUE(role);
        role->stopAllActions();
        role->unscheduleAllCallbacks();
        role->invincible = false;
        role->hitPoints = 1000; // survives every hit, so each one shows in damageTaken
        scene->scrollSpeed = 0; // the crater stays where it fell
    }
    // Counts direct children only, including those of types derived from T. Blades inside a group
    // are children of the group and are not seen here.
    template <class T> int count() const {
        int n = 0;
        for (Node* child : scene->getChildren()) n += dynamic_cast<T*>(child) != nullptr;
        return n;
    }
};

TEST_F(HazardsTest, AnAirdropWaitsHiddenThenDropsAndGoesWhenItsMovementEnds) {
    start();
    role->setPosition(400, 700);
    // Held by a reference so that the list and the parent can still be checked after the airdrop
    // has removed itself.
    RefPtr<Airdrop> drop(Airdrop::create(scene, {150, 300}, 0.3f));
    ASSERT_TRUE(drop);
    EXPECT_EQ(drop->getParent(), scene);
    EXPECT_EQ(drop->getLocalZOrder(), 500);
    EXPECT_FALSE(drop->isVisible());
    EXPECT_FALSE(scene->airdropList.contains(drop.get()));
    // The delay of 0.3 s is 18 frames: after 17 the airdrop is still hidden, and the 18th shows it
    // and puts it on airdropList in the same step.
    step(17);
    EXPECT_FALSE(drop->isVisible());
    step(1);
    EXPECT_TRUE(drop->isVisible());
    EXPECT_TRUE(scene->airdropList.contains(drop.get()));
    EXPECT_EQ(drop->getPosition(), Vec2(150, 300));
    int frames = 0;
    while (drop->getParent() && frames < 200) {
        step(1);
        ++frames;
    }
    EXPECT_EQ(drop->getParent(), nullptr);
    EXPECT_FALSE(scene->airdropList.contains(drop.get()));
    EXPECT_EQ(role->damageTaken, 0);
}

// The character sits in the blast the whole time: it is hurt in every frame of the window and in
// no other.
TEST_F(HazardsTest, AnAirdropHurtsOnlyBetweenItsTwoFrameEvents) {
    start();
    RefPtr<Airdrop> drop(Airdrop::create(scene, {240, 300}, 0.1f));
    role->setPosition(240, 300);
    int hitsOutside = 0, hitsInside = 0, windowFrames = 0;
    bool opened = false, closed = false;
    // The window is read before and after each step. A frame in which it opens or closes counts as
    // neither inside nor outside, since the hit test may run on either side of the change.
    for (int n = 0; n < 200 && drop->getParent(); ++n) {
        const bool open = drop->windowOpen;
        const int before = role->damageTaken;
        step(1);
        const bool hit = role->damageTaken > before;
        if (open && drop->windowOpen) {
            ++windowFrames;
            hitsInside += hit;
        } else if (!open && !drop->windowOpen) {
            hitsOutside += hit;
        }
        opened = opened || drop->windowOpen;
        // The window is also shut before it first opens, so closing counts only once it has been
        // seen open.
        closed = closed || (opened && !drop->windowOpen);
    }
    EXPECT_TRUE(opened);
    EXPECT_TRUE(closed);
    // Without a minimum, the equality below would also hold for a window that never opened, as 0
    // hits in 0 frames.
    EXPECT_GT(windowFrames, 10);
    EXPECT_EQ(hitsInside, windowFrames);
    EXPECT_EQ(hitsOutside, 0);
}

TEST_F(HazardsTest, AnAirdropNeverTestsAnInvincibleCharacter) {
    start();
    RefPtr<Airdrop> drop(Airdrop::create(scene, {240, 300}, 0.1f));
    role->setPosition(240, 300);
    role->invincible = true;
    bool opened = false;
    for (int n = 0; n < 200 && drop->getParent(); ++n) {
        step(1);
        opened = opened || drop->windowOpen;
    }
    // Shows that the window did open over the character, so the absence of damage is due to
    // invincibility and not to a blast that never came.
    EXPECT_TRUE(opened);
    EXPECT_EQ(role->damageTaken, 0);
}

TEST_F(HazardsTest, TheBlastBoxIsTheAirdropsRectangleThroughItsTransform) {
    start();
    Airdrop* drop = Airdrop::create(scene, {200, 300}, 0);
    // With no delay one frame is still needed for the airdrop to appear before its box is read.
    step(1);
    Rect box = drop->getMyBoundingBox();
    EXPECT_FLOAT_EQ(box.size.width, 125);
    EXPECT_FLOAT_EQ(box.size.height, 152);
    // The rectangle begins 60 left of and 34 below the airdrop's position, so at (200, 300) its
    // corner is (140, 266).
    EXPECT_FLOAT_EQ(box.origin.x, 200 - 60);
    EXPECT_FLOAT_EQ(box.origin.y, 300 - 34);
    drop->setScale(2);
    EXPECT_FLOAT_EQ(drop->getMyBoundingBox().size.width, 250);
}

TEST_F(HazardsTest, TheCraterScrollsWithTheRoadOnceItHasExploded) {
    start();
    // Overrides the 0 set by start(), so the order matters.
    scene->scrollSpeed = 6;
    role->setPosition(400, 700);
    RefPtr<Airdrop> drop(Airdrop::create(scene, {240, 500}, 0));
    for (int n = 0; n < 200 && !drop->windowOpen; ++n) step(1);
    ASSERT_TRUE(drop->windowOpen);
    const float y = drop->getPositionY();
    // 10 frames at a road speed of 6 move the crater down by 60. The start height is read once the
    // window is open, so any fall before that is left out.
    step(10);
    EXPECT_FLOAT_EQ(drop->getPositionY(), y - 60);
}

TEST_F(HazardsTest, TheWallsHitPointsFollowTheLevel) {
    // Indexed by level - 1: level 1 has 720 and level 6 has 15000.
    const int expected[] = {720, 2400, 2100, 3000, 10000, 15000};
    for (int level = 1; level <= 6; ++level) EXPECT_EQ(PortalOfWall::hitPointsOf(level), expected[level - 1]) << level;
    EXPECT_TRUE(PortalOfWall::inBand(400.5f));
    // Both ends of the band are excluded, so a bullet at exactly 400 or 450 passes the wall.
    EXPECT_FALSE(PortalOfWall::inBand(400));
    EXPECT_FALSE(PortalOfWall::inBand(450));
}

TEST_F(HazardsTest, TheWallOpensStandsAndBreaksAtExactlyItsHitPoints) {
    start(2);
    scene->addPortalOfWall();
    PortalOfWall* wall = scene->portalOfWall.get();
    ASSERT_TRUE(wall);
    EXPECT_EQ(wall->hitPoints, 2400);
    EXPECT_EQ(count<Portal>(), 3);
    for (const auto& portal : wall->portals) {
        ASSERT_TRUE(portal);
        EXPECT_EQ(portal.get()->getLocalZOrder(), 1502);
        EXPECT_EQ(portal.get()->getPositionY(), 400);
        EXPECT_EQ(portal.get()->getAnimation()->getCurrentMovementIndex(), 0);
    }
    // Long enough for the opening movement 0 to finish and hand over to movement 1, the one played
    // while the wall stands.
    step(40);
    EXPECT_EQ(wall->portals[1].get()->getAnimation()->getCurrentMovementIndex(), 1);
    wall->collisionWithFatalBullet(2000);
    // 2000 + 399 leaves the wall one point short of its 2400, so it has to stand. The single point
    // that follows breaks it.
    wall->collisionWithFatalBullet(399);
    EXPECT_TRUE(wall->standing());
    EXPECT_EQ(wall->portals[0].get()->getAnimation()->getCurrentMovementIndex(), 1);
    wall->collisionWithFatalBullet(1);
    EXPECT_FALSE(wall->standing());
    EXPECT_EQ(wall->damageTaken, 2400);
    for (const auto& portal : wall->portals) EXPECT_EQ(portal.get()->getAnimation()->getCurrentMovementIndex(), 2);
    wall->collisionWithFatalBullet(500); // a broken wall takes nothing more
    EXPECT_EQ(wall->damageTaken, 2400);
    // Gives the breaking movement 2 time to end. The portals then leave the scene, and the wall's
    // own entries for them turn empty, so code that walks `portals` has to check each entry.
    step(40);
    EXPECT_EQ(count<Portal>(), 0);
    for (const auto& portal : wall->portals) EXPECT_FALSE(portal);
}

// While the wall stands the character's bullets in its band hit it and go, and the character stays
// below it; once broken, both stop.
TEST_F(HazardsTest, TheStandingWallTakesTheBulletsInItsBandAndHoldsTheCharacterBelow) {
    start(1);
    // With the character's own fire stopped, the two bullets made below are the only ones of its
    // that can reach the wall.
    role->stopAttack();
    scene->addPortalOfWall();
    PortalOfWall* wall = scene->portalOfWall.get();
    ASSERT_TRUE(wall);
    // Placed above the wall on purpose: the next frame has to bring the character back to the
    // barrier height.
    role->setPosition(240, 500);
    RefPtr<MainRoleBullet> inBand(MainRoleBullet3::create(scene, {100, 420}, 0, 0));
    RefPtr<MainRoleBullet> onEdge(MainRoleBullet3::create(scene, {200, 400}, 0, 0));
    ASSERT_TRUE(inBand && onEdge);
    step(1);
    EXPECT_EQ(role->getPositionY(), PortalOfWall::kBarrierY);
    EXPECT_EQ(wall->damageTaken, inBand->damage);
    EXPECT_FALSE(scene->roleBulletList.contains(inBand.get()));
    EXPECT_FALSE(inBand->getParent());
    EXPECT_TRUE(scene->roleBulletList.contains(onEdge.get())) << "the band's edges are outside it";

    // A blow worth all the hit points breaks the wall whatever the bullet has already taken.
    // Breaking it also unschedules both scene callbacks. If preventMainRole kept running, the
    // character would be pulled down again below.
    wall->collisionWithFatalBullet(wall->hitPoints);
    ASSERT_FALSE(wall->standing());
    EXPECT_FALSE(scene->isScheduled(&MainScene::updatePortalCollision));
    EXPECT_FALSE(scene->isScheduled(&MainScene::preventMainRole));
    role->setPosition(240, 500);
    step(1);
    EXPECT_EQ(role->getPositionY(), 500) << "the character moves up freely again";
}

// `fan` selects FengShanNode; otherwise a JuNode is made and `big` picks its larger form, so `big`
// has no effect on the fan. `blades` is the number of enemy bullets the group adds.
struct GroupCase {
    const char* name;
    bool fan, big;
    size_t blades;
    float scale;
};

class SpinningGroupTest : public HazardsTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(SpinningGroupTest, ItsBladesFallWithItAndLeaveBelowTheScreen) {
    const GroupCase& c = GetParam();
    start(3);
    role->setPosition(460, 50);
    role->invincible = true;
    // The list may already hold bullets, so the new blades are counted from here. The first of
    // them sits at this index.
    const size_t bullets = scene->enemyBulletList.size();
    // The two creators return different types, so one branch is cast to the common base to give
    // the expression a single type.
    RefPtr<SpinningGroup> group(c.fan ? static_cast<SpinningGroup*>(FengShanNode::create(scene, {240, 700}))
                                      : JuNode::create(scene, {240, 700}, c.big));
    ASSERT_TRUE(group);
    EXPECT_EQ(group->getLocalZOrder(), 1501);
    EXPECT_FLOAT_EQ(group->getScaleX(), c.scale);
    // Two children for each blade: 6 for the fan and 4 for either saw.
    EXPECT_EQ(group->getChildrenCount(), 2 * c.blades);
    EXPECT_EQ(scene->enemyBulletList.size(), bullets + c.blades);
    RefPtr<EnemyBullet> blade(scene->enemyBulletList[bullets]);
    EXPECT_EQ(blade->getParent(), group.get());
    const float rotation = group->getRotation();
    const Vec2 world = group->convertToWorldSpace(blade->getPosition());
    step(10);
    // 3 points a frame, so 10 frames take the group from 700 to 670.
    EXPECT_FLOAT_EQ(group->getPositionY(), 700 - 30);
    EXPECT_NE(group->getRotation(), rotation);
    const Vec2 now = group->convertToWorldSpace(blade->getPosition());
    EXPECT_NE(now, world); // carried and turned with the group
    // The blade is a child of the group, yet its box is in world coordinates, which lets it be
    // compared with bullets and characters that hang directly on the scene.
    EXPECT_TRUE(blade->getMyBoundingBox().containsPoint(now));
    // The blades leave below y −100; the group itself only below −500.
    int frames = 0;
    // From 670 at 3 points a frame, the floor of -500 is some 390 frames away, well inside the
    // limit. While the group still has a parent it must not be below the floor.
    while (group->getParent() && frames < 1000) {
        step(1);
        ++frames;
        if (group->getParent()) {
            EXPECT_GE(group->getPositionY(), SpinningGroup::kFloor);
        }
    }
    EXPECT_EQ(group->getParent(), nullptr);
    EXPECT_LT(group->getPositionY(), SpinningGroup::kFloor);
    EXPECT_EQ(scene->enemyBulletList.size(), bullets);
}

INSTANTIATE_TEST_SUITE_P(Groups, SpinningGroupTest,
                         ::testing::Values(GroupCase{"fan", true, false, 3, 1}, GroupCase{"saw", false, false, 2, 1},
                                           GroupCase{"bigSaw", false, true, 2, 1.5f}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(HazardsTest, EnemiesAttacksPutTheirHazardsOnTheField) {
    start(3);
    scene->addJuNode({100, 600});
    scene->addFengShanNode({300, 600});
    scene->addAirdropAt({200, 400}, 0.3f);
    EXPECT_EQ(count<JuNode>(), 1);
    EXPECT_EQ(count<FengShanNode>(), 1);
    // Counted at once although its delay has not run out: a waiting airdrop is already a child of
    // the scene, just hidden.
    EXPECT_EQ(count<Airdrop>(), 1);
}

TEST_F(HazardsTest, KvLeavesTyreTracksThatScrollAwayWithTheRoad) {
    start(1, 3);
    scene->scrollSpeed = 6;
    role->setPosition(240, 200);
    step(12);
    std::vector<luntaiyin*> tracks;
    for (Node* child : scene->getChildren()) {
        if (auto* track = dynamic_cast<luntaiyin*>(child)) tracks.push_back(track);
    }
    // 12 frames are 0.2 s, which makes about 5 tracks at 0.04 s each. One either way is allowed
    // because 0.04 s is 2.4 frames and not a whole number.
    ASSERT_GE(tracks.size(), 4u); // one every 0.04 s
    EXPECT_LE(tracks.size(), 6u);
    RefPtr<luntaiyin> last(tracks.back());
    EXPECT_EQ(last->getLocalZOrder(), 1);
    // Anchored at the middle of its top edge, so the position is the top of the track. Once y is
    // below 0 the whole track is under the screen and can go without being seen to vanish.
    EXPECT_EQ(last->getAnchorPoint(), Vec2(0.5f, 1));
    const float y = last->getPositionY();
    step(1);
    EXPECT_FLOAT_EQ(last->getPositionY(), y - 6);
    // 60 frames at 6 points cover 360, more than the 200 between the character and the bottom of
    // the screen.
    for (int n = 0; n < 60 && last->getParent(); ++n) step(1);
    EXPECT_EQ(last->getParent(), nullptr);
    EXPECT_LT(last->getPositionY(), 0);
}

TEST_F(HazardsTest, OtherCharactersLeaveNoTracks) {
    start(1, 1);
    step(12);
    EXPECT_EQ(count<luntaiyin>(), 0);
}

} // namespace
