// The bomb's rockets, the shield bubble's blink, the last death's effect, the hazard laser (its
// two kinds, their timing, drift, collision windows and damage) and the boss missile's burst.
#include "game/field/BattleFixture.h"

#include "armature/Armature.h"
#include "armature/ArmatureAnimation.h"
#include "base/RefPtr.h"
#include "field/missiel_explode.h"
#include "player/DaZhao2.h"
#include "player/Hudun.h"
#include "player/Laser.h"
#include "player/MainRole_Armature.h"
#include "player/mainRoleDead.h"

#include <cmath>
#include <cstdlib>
#include <ostream>
#include <set>

using namespace engine;
using gametest::BattleTest;

namespace {

class HazardTest : public BattleTest {
protected:
    /// A battle of `level` with its character held still at `at`, hard to kill (hits only add up),
    /// without a shield on and none in stock.
    MainRole_Armature* start(int level = 1, Vec2 at = {240, 300}) {
        scene = battle(level, 1);
        // Only the laser levels load the laser; the damage rules are tested on every level.
        EXPECT_TRUE(LoadingScene::registerArmature({"ZQV_Effect_Laser_Armature1", 1}));
        EXPECT_TRUE(scene);
        if (!scene) return nullptr;
        settings().setInt("hudunNum", 0);
        role = scene->mainRole;
        EXPECT_TRUE(role) << "the battle has no character";
        if (!role) return nullptr;
        if (role->hasShield) { // an owned shield goes on when play starts
            role->shieldNode->removeFromParent();
            role->shieldNode = nullptr;
            role->hasShield = false;
            scene->quickDeadRemoveHundunBar();
        }
        role->stopAllActions();
        role->setPosition(at);
        role->hitPoints = 1000;
        EXPECT_FALSE(scene->roleRects.empty());
        return role;
    }
    /// The character's collision rectangles in the scene's space.
    std::vector<Rect> roleWorldRects() const {
        std::vector<Rect> out;
        for (const Rect& r : scene->roleRects) out.push_back(role->getNodeToParentTransform().applyToRect(r));
        return out;
    }
    /// Steps until `done` holds, at most `limit` frames; returns the frames stepped (limit + 1 if never).
    template <class F> static int framesUntil(F done, int limit) {
        for (int f = 1; f <= limit; ++f) {
            step(1);
            if (done()) return f;
        }
        return limit + 1;
    }
    int laserWarnings() const { return audio_->timesPlayed("sound/laser_warning.mp3"); }

    MainScene* scene = nullptr;
    MainRole_Armature* role = nullptr;
};

// --- bomb rockets --------------------------------------------------------------------------------

struct RocketCase {
    Vec2 from;
    float angle;
    int burstFrame; ///< frames of flight until the rocket bursts above y 700
};

class RocketTest : public HazardTest, public ::testing::WithParamInterface<RocketCase> {};

TEST_P(RocketTest, FliesUpBurstsAboveSevenHundredThenGoes) {
    const RocketCase& c = GetParam();
    ASSERT_TRUE(start());
    RefPtr<DaZhao2> rocket(DaZhao2::create(scene, c.from, c.angle, 15));
    ASSERT_TRUE(rocket);
    EXPECT_TRUE(isChildOf(rocket.get(), scene));
    EXPECT_EQ(rocket->getLocalZOrder(), 6);
    EXPECT_EQ(rocket->getAnchorPoint(), (Vec2{0.5f, 1}));
    EXPECT_FLOAT_EQ(rocket->getRotation(), c.angle);
    float radians = c.angle * 3.14159265f / 180;
    float x0 = c.from.x + rocket->getContentSize().height * std::sin(radians);
    EXPECT_NEAR(rocket->getPositionX(), x0, 1e-3);
    EXPECT_NEAR(rocket->xStep, 15 * std::tan(radians), 1e-4);

    step(c.burstFrame - 1);
    EXPECT_EQ(rocket->animation->getCurrentMovementIndex(), 0) << "still flying";
    EXPECT_TRUE(rocket->isScheduled(&DaZhao2::move));
    EXPECT_FLOAT_EQ(rocket->getPositionY(), c.from.y + 15.0f * float(c.burstFrame - 1));
    EXPECT_LE(rocket->getPositionY(), 700);

    step(1);
    EXPECT_EQ(rocket->animation->getCurrentMovementIndex(), 1) << "burst";
    EXPECT_FALSE(rocket->isScheduled(&DaZhao2::move));
    Vec2 burstAt = rocket->getPosition();
    EXPECT_GT(burstAt.y, 700);
    EXPECT_NEAR(burstAt.x, x0 + rocket->xStep * float(c.burstFrame), 1e-2);

    const MovementData& burst = rocket->animation->getAnimationData().movements.at(1);
    ASSERT_FALSE(burst.loop);
    step(burst.frames - 1);
    EXPECT_TRUE(isChildOf(rocket.get(), scene)) << "the burst plays out";
    EXPECT_EQ(rocket->getPosition(), burstAt) << "a bursting rocket stays put";
    step(1);
    EXPECT_FALSE(isChildOf(rocket.get(), scene));
    EXPECT_EQ(rocket->getParent(), nullptr);
}

void PrintTo(const RocketCase& c, std::ostream* os) {
    *os << "from (" << c.from.x << ", " << c.from.y << ") at " << c.angle << " degrees";
}

INSTANTIATE_TEST_SUITE_P(Volley, RocketTest,
                         ::testing::Values(RocketCase{{240, 0}, 0, 47}, RocketCase{{100, -100}, 0, 54},
                                           RocketCase{{380, -100}, 0, 54}, RocketCase{{200, 0}, 20, 47},
                                           RocketCase{{240, 100}, 0, 41}), // exactly 700 is not above it
                         [](const auto& p) {
                             int y = int(p.param.from.y);
                             return "x" + std::to_string(int(p.param.from.x)) + (y < 0 ? "_yminus" : "_y") +
                                    std::to_string(std::abs(y)) + "_angle" + std::to_string(int(p.param.angle));
                         });

// --- shield bubble ---------------------------------------------------------------------------------

// A shield of two hits takes one: the bubble blinks 15 times, and only at the end of the 3 s is the
// character open to hits again and the scene's test of it back on.
TEST_F(HazardTest, ShieldBubbleBlinkEndsInvincibilityAfterThreeSeconds) {
    ASSERT_TRUE(start());
    RefPtr<Hudun> bubble(Hudun::create(scene));
    ASSERT_TRUE(bubble);
    EXPECT_EQ(bubble->getArmatureName(), "ZQV_Effect_hudun_Armature");
    EXPECT_EQ(bubble->getAnimation()->getCurrentMovementIndex(), 0);
    role->addHudun(bubble.get(), 2);
    ASSERT_TRUE(scene->isScheduled(&MainScene::updateCollisionWithMainRole));

    EXPECT_EQ(role->collisionWithFatalBullet(1), 0);
    EXPECT_EQ(role->shieldHits, 1);
    EXPECT_TRUE(role->hasShield) << "one hit left";
    EXPECT_TRUE(role->invincible);
    EXPECT_FALSE(scene->isScheduled(&MainScene::updateCollisionWithMainRole));

    int darkFrames = 0;
    for (int f = 1; f < 180; ++f) {
        step(1);
        if (bubble->getOpacity() < 128) ++darkFrames;
        ASSERT_TRUE(role->invincible) << "frame " << f;
        ASSERT_FALSE(scene->isScheduled(&MainScene::updateCollisionWithMainRole)) << "frame " << f;
    }
    EXPECT_LT(bubble->getOpacity(), 255) << "fading in the last blink";
    EXPECT_GE(darkFrames, 15 * 5) << "it blinked";
    step(1);
    EXPECT_FALSE(role->invincible);
    EXPECT_TRUE(scene->isScheduled(&MainScene::updateCollisionWithMainRole));
    EXPECT_EQ(bubble->getOpacity(), 255);
    EXPECT_EQ(role->damageTaken, 0);
}

// --- death effect ----------------------------------------------------------------------------------

TEST_F(HazardTest, DeathEffectRisesAndGrowsForASecondAtTheCharacterThenGoes) {
    ASSERT_TRUE(start(1, {130, 250}));
    RefPtr<mainRoleDead> effect(mainRoleDead::create(scene));
    ASSERT_TRUE(effect);
    EXPECT_TRUE(isChildOf(effect.get(), scene));
    EXPECT_EQ(effect->getLocalZOrder(), 8001);
    EXPECT_EQ(effect->getPosition(), (Vec2{130, 250}));
    EXPECT_EQ(effect->getArmatureName(), "ZQV_Effect_Armature1");
    EXPECT_EQ(effect->animation->getCurrentMovementIndex(), 2);

    step(30);
    EXPECT_NEAR(effect->getPositionY(), 300, 1e-3);
    EXPECT_NEAR(effect->getScale(), 1.5f, 1e-4);
    EXPECT_EQ(effect->getPositionX(), 130);
    step(29);
    EXPECT_TRUE(isChildOf(effect.get(), scene));
    step(1);
    EXPECT_FALSE(isChildOf(effect.get(), scene));
    EXPECT_NEAR(effect->getPositionY(), 350, 1e-3);
    EXPECT_NEAR(effect->getScale(), 2.0f, 1e-4);
}

// --- hazard laser ----------------------------------------------------------------------------------

/// Frames of the laser's warning ("ready").
constexpr int kReady = 40;

class LaserKind1Test : public HazardTest, public ::testing::WithParamInterface<bool> {};

// Warning for 40 frames, a wait of `delay`, then the one shot ("attack1", with its warning sound
// only when sound is on) and the laser leaves the scene and the list when the shot ends.
TEST_P(LaserKind1Test, WarnsWaitsFiresOnceAndGoes) {
    bool sound = GetParam();
    ASSERT_TRUE(start(2, {60, 300}));
    scene->soundOn = sound;
    audio_->clear();
    RefPtr<Laser> laser(Laser::create(scene, 240, 1.0f, 1));
    ASSERT_TRUE(laser);
    EXPECT_TRUE(isChildOf(laser.get(), scene));
    EXPECT_TRUE(scene->laserList.contains(laser.get()));
    EXPECT_EQ(laser->getLocalZOrder(), 240);
    EXPECT_EQ(laser->getPosition(), (Vec2{240, 400}));
    EXPECT_EQ(laser->animation->getCurrentMovementID(), "ready");
    EXPECT_FALSE(laser->collisionOn);
    EXPECT_FALSE(laser->fired);
    EXPECT_FLOAT_EQ(laser->delay, 1.0f);

    step(kReady);
    EXPECT_TRUE(laser->animation->isComplete()) << "the warning is over";
    EXPECT_FALSE(laser->fired);
    step(59);
    EXPECT_FALSE(laser->fired) << "waiting its delay";
    EXPECT_FALSE(laser->collisionOn);
    EXPECT_EQ(laserWarnings(), 0);
    uint64_t before = Director::instance().getFrameCount();
    step(1);
    EXPECT_TRUE(laser->fired);
    EXPECT_EQ(laser->animation->getCurrentMovementID(), "attack1");
    EXPECT_TRUE(laser->collisionOn);
    EXPECT_TRUE(laser->isScheduled(&Laser::updateCollision));
    EXPECT_EQ(laser->getPosition(), (Vec2{240, 400})) << "kind 1 does not drift";
    EXPECT_EQ(audio_->effectsPlayedBetween(before + 1, before + 1).size(), sound ? 1u : 0u);
    EXPECT_EQ(laserWarnings(), sound ? 1 : 0);

    const int shot = laser->animation->getAnimationData().movements.at(1).frames;
    step(shot - 1);
    EXPECT_TRUE(isChildOf(laser.get(), scene));
    EXPECT_TRUE(scene->laserList.contains(laser.get()));
    step(1);
    EXPECT_FALSE(isChildOf(laser.get(), scene));
    EXPECT_FALSE(scene->laserList.contains(laser.get()));
    EXPECT_FALSE(laser->isScheduled(&Laser::updateCollision));
    EXPECT_EQ(laserWarnings(), sound ? 1 : 0) << "one shot, one sound";
    EXPECT_EQ(role->damageTaken, 0) << "the character was off the beam";
}

INSTANTIATE_TEST_SUITE_P(Sound, LaserKind1Test, ::testing::Bool(), [](const auto& p) { return p.param ? "on" : "off"; });

// The beam hurts from the moment it fires (before the armature's "canCollision" on frame 4),
// until "notCollision" on frame 40: one hit a frame, however many of the character's rectangles
// it crosses; nothing during the warning and the wait.
TEST_F(HazardTest, Kind1HurtsFromFiringUntilNotCollisionOnceAFrame) {
    ASSERT_TRUE(start(2));
    scene->roleRects.push_back(scene->roleRects.front()); // two rectangles on the beam
    RefPtr<Laser> laser(Laser::create(scene, 240, 1.0f, 1));
    ASSERT_TRUE(laser);
    int firedAfter = framesUntil([&] { return laser->fired; }, 200);
    EXPECT_EQ(firedAfter, kReady + 60);
    EXPECT_EQ(role->damageTaken, 0) << "no harm before firing";

    std::vector<bool> on;
    std::vector<int> damage;
    while (isChildOf(laser.get(), scene) && on.size() < 100) {
        step(1);
        on.push_back(laser->collisionOn);
        damage.push_back(role->damageTaken);
    }
    ASSERT_EQ(on.size(), 48u) << "the shot's frames";
    for (size_t k = 1; k <= on.size(); ++k) {
        EXPECT_EQ(on[k - 1], k < 40) << "shot frame " << k;
        EXPECT_EQ(damage[k - 1], int(std::min<size_t>(k, 39))) << "shot frame " << k;
    }
    EXPECT_EQ(damage[2], 3) << "hurts before canCollision";
    EXPECT_EQ(role->state, MAINROLE_ALIVE);
}

// A drifting laser takes its direction from one coin flip of lrand48: lowest bit set, left.
TEST_F(HazardTest, Kind2DriftDirectionIsTheLowestBitOfOneDraw) {
    ASSERT_TRUE(start(5, {60, 300}));
    std::set<int> seen;
    for (long seed : {1L, 2L, 3L, 4L, 5L, 6L, 7L, 8L}) {
        srand48(seed);
        long draw = lrand48();
        long next = lrand48();
        srand48(seed);
        RefPtr<Laser> laser(Laser::create(scene, 240, 0, 2));
        ASSERT_TRUE(laser);
        EXPECT_EQ(laser->driftStep, (draw & 1) ? -2 : 2) << "seed " << seed;
        EXPECT_EQ(lrand48(), next) << "exactly one draw, seed " << seed;
        seen.insert(laser->driftStep);
        laser->removeFromParent();
    }
    EXPECT_EQ(seen, (std::set<int>{-2, 2})) << "the seeds cover both directions";
}

struct DriftCase {
    int x, stepIn;
    float first;
    int stepAfter;
    float second;
};

class LaserDriftTest : public HazardTest, public ::testing::WithParamInterface<DriftCase> {};

// Still during the warning; from the firing on 2 points a frame, clamped to the screen and turned
// back at its edges.
TEST_P(LaserDriftTest, DriftsAndTurnsAtTheEdges) {
    const DriftCase& c = GetParam();
    ASSERT_TRUE(start(5, {60, 650}));
    RefPtr<Laser> laser(Laser::create(scene, c.x, 0, 2));
    ASSERT_TRUE(laser);
    laser->driftStep = c.stepIn;
    step(kReady);
    EXPECT_EQ(laser->animation->getCurrentMovementID(), "attack2");
    EXPECT_EQ(laser->getPositionX(), float(c.x)) << "no drift before firing";
    step(1);
    EXPECT_EQ(laser->getPositionX(), c.first);
    EXPECT_EQ(laser->driftStep, c.stepAfter);
    step(1);
    EXPECT_EQ(laser->getPositionX(), c.second);
    EXPECT_EQ(laser->getPositionY(), 400);
}

void PrintTo(const DriftCase& c, std::ostream* os) {
    *os << "x " << c.x << ", step " << c.stepIn;
}

INSTANTIATE_TEST_SUITE_P(Edges, LaserDriftTest,
                         ::testing::Values(DriftCase{479, 2, 480, -2, 478}, DriftCase{480, 2, 480, -2, 478},
                                           DriftCase{1, -2, 0, 2, 2}, DriftCase{0, -2, 0, 2, 2}, DriftCase{240, 2, 242, 2, 244},
                                           DriftCase{240, -2, 238, -2, 236}),
                         [](const auto& p) {
                             return "x" + std::to_string(p.param.x) + (p.param.stepIn > 0 ? "_right" : "_left");
                         });

// Fires when its warning ends, with the beam on; the looping "attack2" switches it off on frame 70
// and on again on frame 1 of the next pass; after 1201 frames of firing it leaves the scene (the
// list keeps it until a bomb clears it).
TEST_F(HazardTest, Kind2FiresAtOnceSwitchesByFrameEventsAndLives1201Frames) {
    ASSERT_TRUE(start(5, {60, 650}));
    role->invincible = true; // the beam sweeps the whole screen meanwhile
    RefPtr<Laser> laser(Laser::create(scene, 240, 0, 2));
    ASSERT_TRUE(laser);
    step(kReady - 1);
    EXPECT_FALSE(laser->collisionOn);
    EXPECT_FALSE(laser->isScheduled(&Laser::move));
    step(1);
    EXPECT_EQ(laser->animation->getCurrentMovementID(), "attack2");
    EXPECT_TRUE(laser->collisionOn);
    for (auto fn : {&Laser::move, &Laser::updateCollision, &Laser::removeSelf}) EXPECT_TRUE(laser->isScheduled(fn));

    std::vector<bool> on{true};
    for (int f = 1; f <= 200; ++f) {
        step(1);
        on.push_back(laser->collisionOn);
    }
    for (int f = 0; f <= 200; ++f) {
        int inPass = f % 90;
        bool expected = f < 90 ? f < 70 : (inPass >= 1 && inPass < 70);
        EXPECT_EQ(on[size_t(f)], expected) << "firing frame " << f;
    }
    EXPECT_EQ(laser->lifeFrames, 200);

    step(1201 - 200);
    EXPECT_TRUE(isChildOf(laser.get(), scene)) << "1201 frames of firing";
    EXPECT_EQ(laser->lifeFrames, 1201);
    step(1);
    EXPECT_FALSE(isChildOf(laser.get(), scene));
    EXPECT_EQ(laser->lifeFrames, 1202);
    EXPECT_TRUE(scene->laserList.contains(laser.get()));
    for (auto fn : {&Laser::move, &Laser::updateCollision, &Laser::removeSelf}) EXPECT_FALSE(laser->isScheduled(fn));
    float x = laser->getPositionX();
    step(5);
    EXPECT_EQ(laser->getPositionX(), x) << "gone for good";
}

// The beam's box is 23 by 680 around the laser's position, and it follows the drift: a laser
// drifting towards the character hurts it on the first frame the box reaches its rectangle.
TEST_F(HazardTest, BeamBoxFollowsTheDriftAndHurtsWhereItMeetsTheCharacter) {
    ASSERT_TRUE(start(1, {150, 300}));
    RefPtr<Laser> laser(Laser::create(scene, 300, 0, 2));
    ASSERT_TRUE(laser);
    Rect box = laser->getMyBoundingBox();
    EXPECT_NEAR(box.origin.x, 287, 1e-3);
    EXPECT_NEAR(box.origin.y, 60, 1e-3);
    EXPECT_NEAR(box.size.width, 23, 1e-3);
    EXPECT_NEAR(box.size.height, 680, 1e-3);

    laser->driftStep = -2;
    float reach = 0;
    for (const Rect& r : roleWorldRects()) reach = std::max(reach, r.getMaxX());
    ASSERT_LT(reach, 287);
    int moves = int(std::ceil((287 - reach) / 2));
    step(kReady + moves - 1);
    EXPECT_EQ(role->damageTaken, 0) << "not there yet";
    step(1);
    EXPECT_EQ(role->damageTaken, 1);
    EXPECT_NEAR(laser->getMyBoundingBox().origin.x, 287 - 2.0f * float(moves), 1e-3);
}

struct GuardCase {
    int level;
    bool invincible, dead;
};

class LaserGuardTest : public HazardTest, public ::testing::WithParamInterface<GuardCase> {};

// An invincible or dead character stands in a firing beam unharmed: no damage, no death, no lost
// life, no sound of a hit.
TEST_P(LaserGuardTest, DeadOrInvincibleCharacterIsLeftAlone) {
    const GuardCase& c = GetParam();
    settings().setBool("sound", true);
    ASSERT_TRUE(start(c.level));
    role->invincible = c.invincible;
    if (c.dead) role->state = MAINROLE_DEAD;
    int lives = role->lives;
    RefPtr<Laser> laser(Laser::create(scene, 240, 0, 2));
    ASSERT_TRUE(laser);
    audio_->clear();
    step(kReady + 30);
    ASSERT_TRUE(laser->collisionOn);
    EXPECT_EQ(role->damageTaken, 0);
    EXPECT_EQ(role->lives, lives);
    EXPECT_EQ(role->state, c.dead ? MAINROLE_DEAD : MAINROLE_ALIVE);
    EXPECT_EQ(audio_->timesPlayed("sound/yun.mp3"), 0);
}

void PrintTo(const GuardCase& c, std::ostream* os) {
    *os << "level " << c.level << (c.dead ? ", dead" : "") << (c.invincible ? ", invincible" : "");
}

INSTANTIATE_TEST_SUITE_P(Cases, LaserGuardTest,
                         ::testing::Values(GuardCase{1, true, false}, GuardCase{1, false, true}, GuardCase{6, true, false},
                                           GuardCase{6, false, true}),
                         [](const auto& p) {
                             return "level" + std::to_string(p.param.level) + (p.param.dead ? "_dead" : "_invincible");
                         });

struct LevelCase {
    int level;
    bool kills;
};

class LaserLevelTest : public HazardTest, public ::testing::WithParamInterface<LevelCase> {};

// Levels 1 to 4: one point of damage a frame. Levels 5 and 6: death at once, through a shield
// and with shields in stock.
TEST_P(LaserLevelTest, KillsOutrightOnLevelsFiveAndSixElseOneDamage) {
    const LevelCase& c = GetParam();
    ASSERT_TRUE(start(c.level));
    RefPtr<Laser> laser(Laser::create(scene, 240, 0, 2));
    ASSERT_TRUE(laser);
    step(kReady);
    EXPECT_EQ(role->damageTaken, 0);
    step(1);
    if (c.kills) {
        EXPECT_EQ(role->state, MAINROLE_DEAD);
        EXPECT_EQ(role->damageTaken, 0);
    } else {
        EXPECT_EQ(role->state, MAINROLE_ALIVE);
        EXPECT_EQ(role->damageTaken, 1);
        step(2);
        EXPECT_EQ(role->damageTaken, 3);
    }
}

void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << "level " << c.level << (c.kills ? ", kills" : ", one damage");
}

INSTANTIATE_TEST_SUITE_P(Levels, LaserLevelTest,
                         ::testing::Values(LevelCase{1, false}, LevelCase{2, false}, LevelCase{3, false}, LevelCase{4, false},
                                           LevelCase{5, true}, LevelCase{6, true}),
                         [](const auto& p) { return "level" + std::to_string(p.param.level); });

TEST_F(HazardTest, OnLevelFiveShieldsDoNotSaveTheCharacter) {
    ASSERT_TRUE(start(5));
    settings().setInt("hudunNum", 2);
    role->addHudun(Hudun::create(scene), 1);
    RefPtr<Laser> laser(Laser::create(scene, 240, 0, 2));
    ASSERT_TRUE(laser);
    step(kReady + 1);
    EXPECT_EQ(role->state, MAINROLE_DEAD);
    EXPECT_FALSE(role->hasShield);
    EXPECT_EQ(settings().getInt("hudunNum"), 2) << "no stocked shield spent";
}

// --- boss missile burst ----------------------------------------------------------------------------

struct BurstCase {
    const char* name;
    Vec2 at;
    bool invincible;
    int damage;
};

class MissileBurstTest : public HazardTest, public ::testing::WithParamInterface<BurstCase> {};

// Ten damage when the character is inside the burst and open to hits, tested once when the burst
// appears and never again while it plays, even if the character walks into it.
TEST_P(MissileBurstTest, HurtsOnceAtCreationOnlyWhenTheCharacterIsInside) {
    const BurstCase& c = GetParam();
    ASSERT_TRUE(start(1, {240, 300}));
    role->invincible = c.invincible;
    RefPtr<missiel_explode> burst(missiel_explode::create(scene, c.at));
    ASSERT_TRUE(burst);
    EXPECT_EQ(role->damageTaken, c.damage);
    bool inside = false;
    for (const Rect& r : roleWorldRects()) inside = inside || r.intersectsRect(burst->hitBox);
    EXPECT_EQ(inside, c.at == Vec2(240, 300));

    role->invincible = false;
    role->setPosition(c.at);
    while (isChildOf(burst.get(), scene)) step(1);
    EXPECT_EQ(role->damageTaken, c.damage);
}

void PrintTo(const BurstCase& c, std::ostream* os) {
    *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, MissileBurstTest,
                         ::testing::Values(BurstCase{"inside", {240, 300}, false, 10}, BurstCase{"outside", {240, 600}, false, 0},
                                           BurstCase{"invincible", {240, 300}, true, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
