// The enemy bullet family: each kind's build and flight, the bounds, the shadows' geometry and
// removal, sway, wobble, the snake, the curve, the blade-group members and the laser bolts.
#include "game/field/BattleFixture.h"

#include "enemies/projectiles/EnemyBullet12.h"
#include "enemies/projectiles/EnemyBulletKinds.h"

#include "armature/Armature.h"
#include "cache/AnimationCache.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

using namespace engine;
using gametest::BattleTest;

namespace {

constexpr float kTolerance = 1e-3f;

float sinDeg(float degrees) {
    return std::sin(degrees * std::numbers::pi_v<float> / 180.0f);
}
float cosDeg(float degrees) {
    return std::cos(degrees * std::numbers::pi_v<float> / 180.0f);
}

/// Every standard-flying kind through the create form the enemies call.
using Factory = EnemyBullet* (*)(MainScene*, const Vec2&, float, float);
template <int N> EnemyBullet* plain(MainScene* scene, const Vec2& p, float angle, float speed) {
    return EnemyBulletOf<N>::create(scene, p, angle, speed);
}
template <int N> EnemyBullet* shadowed(MainScene* scene, const Vec2& p, float angle, float speed) {
    return EnemyBulletOf<N>::createWithShadow(scene, p, angle, speed);
}

struct FlightCase {
    friend void PrintTo(const FlightCase& c, std::ostream* out) { *out << c.name; }
    Factory factory;
    const char* name;
    const char* picture;
    Vec2 anchor;
    float scale;
    bool hasShadow;
};

const FlightCase kFlights[] = {
    {&plain<1>, "EnemyBullet1", "enemy_4_bullet_2_01.png", {0.5f, 0}, 1, false},
    {&plain<5>, "EnemyBullet5", "tdanmu.png", {0.5f, 0}, 1, false},
    {&plain<6>, "EnemyBullet6", "enemy_bullet_1.png", {0.5f, 0.8f}, 1, false},
    {&plain<8>, "EnemyBullet8", "saoRaoPlanezidan.png", {0.5f, 0.5f}, 1, false},
    {&plain<9>, "EnemyBullet9", "enemy_4_bullet_4_01.png", {0.5f, 0.5f}, 1, false},
    {&plain<10>, "EnemyBullet10", "enemy_4_bullet_1_01.png", {0.5f, 1}, 1, false},
    {&shadowed<2>, "EnemyBullet2", "ju.png", {0.5f, 0.5f}, 1, true},
    {&shadowed<3>, "EnemyBullet3", "mutou.png", {0.5f, 0}, 1, true},
    {&shadowed<7>, "EnemyBullet7", "ju.png", {0.5f, 0.5f}, 2, true},
    {&shadowed<17>, "EnemyBullet17", "shuiguo_1ge.png", {0.5f, 0}, 1, true},
    {&shadowed<18>, "EnemyBullet18", "che_box.png", {0.5f, 0}, 1, true},
    {&shadowed<19>, "EnemyBullet19", "youtong.png", {0.5f, 0}, 1, true},
    {&shadowed<20>, "EnemyBullet20", "shitou.png", {0.5f, 0}, 1, true},
    {&shadowed<21>, "EnemyBullet21", "ju.png", {0.5f, 0.5f}, 1.5f, true},
};

class EnemyBulletFlightTest : public BattleTest, public ::testing::WithParamInterface<FlightCase> {};

// A speed v along angle a moves (v sin a, v cos a) a frame; the bullet joins enemyBulletList, sits
// at z 1501 and, with a shadow, its shadow at z 1500. The wobble's hop is back to zero every 12
// frames, so the thrown kinds are checked where it is.
TEST_P(EnemyBulletFlightTest, FliesAlongItsAngleAtItsSpeed) {
    const FlightCase& c = GetParam();
    MainScene* scene = battle();
    ASSERT_TRUE(scene);
    const Vec2 start(240, 500);
    const float angle = 30, speed = -5;
    EnemyBullet* bullet = c.factory(scene, start, angle, speed);
    ASSERT_TRUE(bullet);
    EXPECT_STREQ(bullet->className(), c.name);
    EXPECT_EQ(bullet->getTexture(), Sprite::create(c.picture)->getTexture());
    EXPECT_EQ(bullet->getRotation(), angle);
    EXPECT_EQ(bullet->getAnchorPoint(), c.anchor);
    EXPECT_FLOAT_EQ(bullet->getScale(), c.scale);
    EXPECT_EQ(bullet->damage, 1);
    EXPECT_NEAR(bullet->velocityX, speed * sinDeg(angle), kTolerance);
    EXPECT_NEAR(bullet->velocityY, speed * cosDeg(angle), kTolerance);
    EXPECT_TRUE(scene->enemyBulletList.contains(bullet));
    EXPECT_TRUE(isChildOf(bullet, scene));
    EXPECT_EQ(bullet->getLocalZOrder(), 1501);
    auto* withShadow = dynamic_cast<EnemyBulletWithShadow*>(bullet);
    EXPECT_EQ(withShadow && withShadow->shadow, c.hasShadow);
    if (withShadow && withShadow->shadow) {
        EXPECT_EQ(withShadow->shadow->getLocalZOrder(), 1500);
    }

    const int frames = 24;
    step(frames);
    EXPECT_NEAR(bullet->getPositionX(), start.x + frames * speed * sinDeg(angle), 0.05f);
    EXPECT_NEAR(bullet->getPositionY(), start.y + frames * speed * cosDeg(angle), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EnemyBulletFlightTest, ::testing::ValuesIn(kFlights),
                         [](const auto& kind) { return std::string(kind.param.name); });

// The create forms the enemies call with a shadow they made themselves: each projectile takes
// the given shadow, which stands where it was put (less its content height × sin angle) at z 1500.
TEST_F(BattleTest, ShadowedKindsTakeTheShadowTheyAreGiven) {
    MainScene* scene = battle();
    ASSERT_TRUE(scene);
    const Vec2 p(200, 600), below(200, 590);
    std::vector<std::pair<EnemyBulletWithShadow*, EnemyBullet_Shadow*>> made;
    auto add = [&](EnemyBulletWithShadow* bullet, EnemyBullet_Shadow* shadow) { made.emplace_back(bullet, shadow); };
    {
        auto* s = EnemyBullet2_Shadow::create(scene, below, 0, -2, 200, true, "fengshan.png");
        add(EnemyBullet2::create(scene, p, 0, -2, s, 200, true, "fengshan.png"), s);
    }
    {
        auto* s = EnemyBullet3_Shadow::create(scene, below, 0, -5);
        add(EnemyBullet3::create(scene, p, 0, -5, s), s);
    }
    {
        auto* s = EnemyBullet4_Shadow::create(scene, below, 0, -5);
        add(EnemyBullet4::create(scene, p, 0, -5, s), s);
    }
    {
        auto* s = EnemyBullet7_Shadow::create(scene, below, 0, -2, -200, true);
        add(EnemyBullet7::create(scene, p, 0, -2, s, -200, true), s);
    }
    {
        auto* s = EnemyBullet15_Shadow::create(scene, below, 0, -2, 200, true, "ju.png");
        add(EnemyBullet15::create(scene, p, 0, -2, s, 200, true, "ju.png"), s);
    }
    {
        auto* s = EnemyBullet17_Shadow::create(scene, below, 10, -7);
        add(EnemyBullet17::create(scene, p, 10, -7, s), s);
    }
    {
        auto* s = EnemyBullet18_Shadow::create(scene, below, 0, -4);
        add(EnemyBullet18::create(scene, p, 0, -4, s), s);
    }
    {
        auto* s = EnemyBullet19_Shadow::create(scene, below, 0, -3);
        add(EnemyBullet19::create(scene, p, 0, -3, s), s);
    }
    {
        auto* s = EnemyBullet20_Shadow::create(scene, below, 0, -6);
        add(EnemyBullet20::create(scene, p, 0, -6, s), s);
    }
    {
        auto* s = EnemyBullet21_Shadow::create(scene, below, 0, -2, 200, true, "ju.png");
        add(EnemyBullet21::create(scene, p, 0, -2, s, 200, true, "ju.png"), s);
    }
    {
        auto* s = EnemyBullet22_Shadow::create(scene, below, 0, -2, -200, true, "ju.png");
        add(EnemyBullet22::create(scene, p, 0, -2, s, -200, true, "ju.png"), s);
    }
    ASSERT_EQ(made.size(), 11u);
    for (const auto& [bullet, shadow] : made) {
        ASSERT_TRUE(bullet);
        ASSERT_TRUE(shadow);
        SCOPED_TRACE(bullet->className());
        EXPECT_TRUE(bullet->shadow.is(shadow));
        EXPECT_EQ(std::string(shadow->className()), std::string(bullet->className()) + "_Shadow");
        EXPECT_TRUE(isChildOf(shadow, scene));
        EXPECT_EQ(shadow->getLocalZOrder(), 1500);
        float angle = shadow->getRotation();
        EXPECT_EQ(angle, bullet->getRotation());
        EXPECT_NEAR(shadow->getPositionX(), below.x - shadow->getContentSize().height * sinDeg(angle), kTolerance);
        EXPECT_EQ(shadow->getPositionY(), below.y);
    }
}

// The flying field ends at exactly x −100 and 580, y −100 and 900: a bullet standing on an edge
// stays, a bullet just beyond it leaves its list and the scene (a thrown one with its shadow; a
// laser bolt leaves enemyLaserBulletList).
struct BoundsCase {
    friend void PrintTo(const BoundsCase& c, std::ostream* out) {
        *out << "(" << c.position.x << ", " << c.position.y << ")" << (c.stays ? " stays" : " leaves");
    }
    Vec2 position;
    bool stays;
};
const BoundsCase kBounds[] = {
    {{580, 400}, true}, {{580.5f, 400}, false}, {{-100, 400}, true}, {{-100.5f, 400}, false},
    {{240, 900}, true}, {{240, 900.5f}, false}, {{240, -100}, true}, {{240, -100.5f}, false},
};

class EnemyBulletBoundsTest : public BattleTest, public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(EnemyBulletBoundsTest, LeavesOnlyBeyondTheEdges) {
    const BoundsCase& c = GetParam();
    MainScene* scene = battle();
    ASSERT_TRUE(scene);
    EnemyBullet8* plainBullet = EnemyBullet8::create(scene, c.position, 0, 0);
    EnemyBullet2* thrown = EnemyBullet2::createWithShadow(scene, c.position, 0, 0);
    EnemyBullet12* bolt = EnemyBullet12::create(scene, c.position, 0, 0);
    ASSERT_TRUE(plainBullet && thrown && bolt && thrown->shadow);
    EnemyBullet_Shadow* shadow = thrown->shadow.get();
    step(2);
    EXPECT_EQ(scene->enemyBulletList.contains(plainBullet), c.stays);
    EXPECT_EQ(isChildOf(plainBullet, scene), c.stays);
    EXPECT_EQ(scene->enemyBulletList.contains(thrown), c.stays);
    EXPECT_EQ(isChildOf(shadow, scene), c.stays);
    EXPECT_EQ(scene->enemyLaserBulletList.contains(bolt), c.stays);
    EXPECT_EQ(isChildOf(bolt, scene), c.stays);
    EXPECT_FALSE(scene->enemyBulletList.contains(bolt));
}

INSTANTIATE_TEST_SUITE_P(Edges, EnemyBulletBoundsTest, ::testing::ValuesIn(kBounds), [](const auto& edge) {
    std::string name = "At" + std::to_string(edge.index) + (edge.param.stays ? "Stays" : "Leaves");
    return name;
});

// The bounding box the collision tests read: position less anchor × size, in the parent's space.
TEST_F(BattleTest, EnemyBulletBoundingBoxFollowsItsAnchor) {
    MainScene* scene = battle();
    ASSERT_TRUE(scene);
    EnemyBullet6* bullet = EnemyBullet6::create(scene, {100, 300}, 0, 0); // anchor (0.5, 0.8)
    ASSERT_TRUE(bullet);
    const Size size = bullet->getContentSize();
    Rect box = bullet->getMyBoundingBox();
    EXPECT_FLOAT_EQ(box.origin.x, 100 - size.width * 0.5f);
    EXPECT_FLOAT_EQ(box.origin.y, 300 - size.height * 0.8f);
    EXPECT_EQ(box.size, size);
    EnemyBullet12* bolt = EnemyBullet12::create(scene, {100, 300}, 0, 0); // anchor (0.5, 0)
    ASSERT_TRUE(bolt);
    EXPECT_FLOAT_EQ(bolt->getMyBoundingBox().origin.y, 300);
    EXPECT_EQ(bolt->damage, 1);
}

// A thrown projectile removed by the scene (after a hit) takes its shadow along; a shadow never
// removes itself, even far off screen, and a projectile whose shadow went first is still removed.
TEST_F(BattleTest, ShadowGoesWithItsProjectileAndNeverAlone) {
    MainScene* scene = battle();
    ASSERT_TRUE(scene);
    EnemyBullet18* box = EnemyBullet18::createWithShadow(scene, {240, 600}, 0, -4, {.shadowDrop = 7});
    ASSERT_TRUE(box && box->shadow);
    EnemyBullet_Shadow* shadow = box->shadow.get();
    EXPECT_FLOAT_EQ(shadow->getPositionY(), 593);
    scene->enemyBulletList.eraseObject(box);
    box->retain();
    box->removeSelf();
    EXPECT_FALSE(isChildOf(shadow, scene));
    EXPECT_FALSE(box->shadow);
    box->release();

    // A lone shadow flies on past every edge.
    EnemyBullet_Shadow* lone = EnemyBullet3_Shadow::create(scene, {240, -50}, 0, -10);
    ASSERT_TRUE(lone);
    step(30);
    EXPECT_LT(lone->getPositionY(), -300);
    EXPECT_TRUE(isChildOf(lone, scene));

    EnemyBullet20* stone = EnemyBullet20::createWithShadow(scene, {240, 600}, 0, -6);
    ASSERT_TRUE(stone && stone->shadow);
    stone->shadow->removeFromParentAndCleanup(true);
    step(1);
    EXPECT_FALSE(stone->shadow);
    scene->enemyBulletList.eraseObject(stone);
    stone->removeSelf();
    EXPECT_FALSE(isChildOf(stone, scene));
}

// Shadow geometry: velocity (tan a × s, s) in double precision, start shifted left by content
// height × sin a, black at opacity 150; the standard shadow step adds its velocity every frame.
TEST_F(BattleTest, ShadowGeometry) {
    MainScene* scene = battle();
    ASSERT_TRUE(scene);
    const float angle = 20, speed = -6;
    EnemyBullet3_Shadow* shadow = EnemyBullet3_Shadow::create(scene, {200, 500}, angle, speed);
    ASSERT_TRUE(shadow);
    const double radians = angle * 0.017453292;
    EXPECT_FLOAT_EQ(shadow->velocityY, speed);
    EXPECT_FLOAT_EQ(shadow->velocityX, static_cast<float>(std::tan(radians) * speed));
    const float startX = 200 - static_cast<float>(shadow->getContentSize().height * std::sin(radians));
    EXPECT_FLOAT_EQ(shadow->getPositionX(), startX);
    EXPECT_EQ(shadow->getColor(), Color3B::black());
    EXPECT_EQ(shadow->getOpacity(), 150);
    EXPECT_EQ(shadow->getAnchorPoint(), (Vec2{0.5f, 0}));
    step(10);
    EXPECT_NEAR(shadow->getPositionX(), startX + 10 * shadow->velocityX, kTolerance);
    EXPECT_NEAR(shadow->getPositionY(), 500 + 10 * speed, kTolerance);
    EXPECT_EQ(shadow->getRotation(), angle); // the shadow does not wobble
}

// Sway w: move-by (w, 0) over 1 s, then (−w, 0) over 1 s, forever, on top of the flight, for the
// projectile and its shadow alike; a sway of 0 (the flag off) leaves the path straight.
TEST_F(BattleTest, SwayRocksProjectileAndShadowSideways) {
    MainScene* scene = battle();
    ASSERT_TRUE(scene);
    EnemyBullet7* right = EnemyBullet7::createWithShadow(scene, {240, 600}, 0, -1, {.sway = 200});
    EnemyBullet21* left = EnemyBullet21::createWithShadow(scene, {240, 600}, 0, -1, {.sway = -200});
    EnemyBullet2* straight = EnemyBullet2::createWithShadow(scene, {240, 600}, 0, -1, {.picture = "fengshan.png"});
    ASSERT_TRUE(right && left && straight);
    const float rightShadowX = right->shadow->getPositionX();
    const struct {
        int frames;
        float offset;
    } kAt[] = {{30, 100}, {60, 200}, {90, 100}, {120, 0}, {180, 200}};
    int done = 0;
    for (const auto& at : kAt) {
        step(at.frames - done);
        done = at.frames;
        SCOPED_TRACE(at.frames);
        EXPECT_NEAR(right->getPositionX(), 240 + at.offset, 0.5f);
        EXPECT_NEAR(right->shadow->getPositionX(), rightShadowX + at.offset, 0.5f);
        EXPECT_NEAR(left->getPositionX(), 240 - at.offset, 0.5f);
        EXPECT_FLOAT_EQ(straight->getPositionX(), 240);
        EXPECT_NEAR(right->getPositionY(), 600 - at.frames, kTolerance);
    }
}

// Spin: 360° a second for "fengshan.png" (and the spinning kinds), 360° in 0.1 s for
// EnemyBullet4, none for a saw or the plain kinds.
TEST_F(BattleTest, SpinningKindsTurnAtTheirRate) {
    MainScene* scene = battle();
    ASSERT_TRUE(scene);
    EnemyBullet2* fan = EnemyBullet2::createWithShadow(scene, {240, 600}, 0, 0, {.picture = "fengshan.png"});
    EnemyBullet2* saw = EnemyBullet2::createWithShadow(scene, {240, 600}, 0, 0, {.picture = "ju.png"});
    EnemyBullet9* star = EnemyBullet9::create(scene, {240, 600}, 0, 0);
    EnemyBullet4* fast = EnemyBullet4::createWithShadow(scene, {240, 600}, 0, 0);
    EnemyBullet8* dot = EnemyBullet8::create(scene, {240, 600}, 0, 0);
    ASSERT_TRUE(fan && saw && star && fast && dot);
    step(3);
    EXPECT_NEAR(std::fmod(fan->getRotation(), 360.0f), 18, 0.01f);
    EXPECT_NEAR(std::fmod(fan->shadow->getRotation(), 360.0f), 18, 0.01f);
    EXPECT_NEAR(std::fmod(star->getRotation(), 360.0f), 18, 0.01f);
    EXPECT_NEAR(std::fmod(fast->getRotation(), 360.0f), 180, 0.01f);
    EXPECT_EQ(saw->getRotation(), 0);
    EXPECT_EQ(dot->getRotation(), 0);
}

// Wobble: t1 = m + rand % r and t2 = −(m + rand % r) drawn at construction; rotate to t1 over
// 0.4 s with one hop of the row's height over 0.2 s, then to t2 the same way, forever. Fixed-order
// kinds always start with t1, random-order kinds with t1 or t2 by a coin flip.
struct WobbleCase {
    friend void PrintTo(const WobbleCase& c, std::ostream* out) { *out << c.name; }
    Factory factory;
    const char* name;
    float height;
    int minTilt, tiltRange;
    bool randomOrder;
};
const WobbleCase kWobbles[] = {
    {&shadowed<3>, "EnemyBullet3", 3, 2, 8, false},   {&shadowed<17>, "EnemyBullet17", 5, 4, 10, true},
    {&shadowed<18>, "EnemyBullet18", 4, 2, 8, true},  {&shadowed<19>, "EnemyBullet19", 5, 4, 10, true},
    {&shadowed<20>, "EnemyBullet20", 3, 2, 8, false},
};

class EnemyBulletWobbleTest : public BattleTest, public ::testing::WithParamInterface<WobbleCase> {};

TEST_P(EnemyBulletWobbleTest, RocksBetweenItsTwoTilts) {
    const WobbleCase& c = GetParam();
    MainScene* scene = battle();
    ASSERT_TRUE(scene);
    srand48(7);
    std::vector<EnemyBulletKindBase*> bullets;
    for (int n = 0; n < 16; ++n) {
        auto* bullet = dynamic_cast<EnemyBulletKindBase*>(c.factory(scene, {240, 500}, 0, 0));
        ASSERT_TRUE(bullet);
        EXPECT_GE(bullet->tilt1, c.minTilt);
        EXPECT_LT(bullet->tilt1, c.minTilt + c.tiltRange);
        EXPECT_LE(bullet->tilt2, -c.minTilt);
        EXPECT_GT(bullet->tilt2, -(c.minTilt + c.tiltRange));
        bullets.push_back(bullet);
    }
    step(6); // the top of the first hop
    for (EnemyBulletKindBase* bullet : bullets) EXPECT_NEAR(bullet->getPositionY(), 500 + c.height, 0.01f);
    step(6);
    for (EnemyBulletKindBase* bullet : bullets) EXPECT_NEAR(bullet->getPositionY(), 500, 0.01f);
    step(12); // 0.4 s: the first tilt is reached
    std::vector<float> firsts;
    int secondFirst = 0;
    for (EnemyBulletKindBase* bullet : bullets) {
        const float first = bullet->getRotation();
        EXPECT_TRUE(first == bullet->tilt1 || first == bullet->tilt2) << first;
        if (first != bullet->tilt1) ++secondFirst;
        firsts.push_back(first);
    }
    if (c.randomOrder) {
        EXPECT_GT(secondFirst, 0);
        EXPECT_LT(secondFirst, 16);
    } else {
        EXPECT_EQ(secondFirst, 0);
    }
    step(24);
    for (size_t n = 0; n < bullets.size(); ++n) {
        EnemyBulletKindBase* bullet = bullets[n];
        EXPECT_EQ(bullet->getRotation(), firsts[n] == bullet->tilt1 ? bullet->tilt2 : bullet->tilt1);
        EXPECT_EQ(bullet->shadow->getRotation(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, EnemyBulletWobbleTest, ::testing::ValuesIn(kWobbles),
                         [](const auto& kind) { return std::string(kind.param.name); });

// The snake: heading 45° with a step of −2° turned every frame before the move of 4 points along
// it; beyond ±45° the step reverses, so the heading runs 45, 43, … −45, −47, −45 … 45, 47, 45.
// The speed and sway passed are not used; the shadow snakes alike; the projectile alone checks
// the bounds.
TEST_F(BattleTest, SnakeWeavesBetweenPlusAndMinus45Degrees) {
    MainScene* scene = battle();
    ASSERT_TRUE(scene);
    EnemyBullet15* snake = EnemyBullet15::createWithShadow(scene, {240, 860}, 0, -2, {.sway = 200});
    EnemyBullet22* big = EnemyBullet22::createWithShadow(scene, {240, 860}, 0, -2, {.sway = -200});
    ASSERT_TRUE(snake && big);
    auto* snakeShadow = dynamic_cast<EnemyBulletShadowKindBase*>(snake->shadow.get());
    ASSERT_TRUE(snakeShadow);
    EXPECT_FLOAT_EQ(big->getScale(), 1.5f);
    const struct {
        int frame;
        float heading;
    } kHeadings[] = {{1, 43}, {2, 41}, {22, 1}, {45, -45}, {46, -47}, {47, -45}, {92, 45}, {93, 47}, {94, 45}};
    int frame = 0;
    Vec2 previous = snake->getPosition();
    for (const auto& at : kHeadings) {
        step(at.frame - frame - 1);
        previous = snake->getPosition();
        step(1);
        frame = at.frame;
        SCOPED_TRACE(frame);
        EXPECT_FLOAT_EQ(snake->snakeHeading, at.heading);
        EXPECT_FLOAT_EQ(snakeShadow->snakeHeading, at.heading);
        EXPECT_FLOAT_EQ(big->snakeHeading, at.heading);
        EXPECT_NEAR(snake->getPositionX() - previous.x, -4 * sinDeg(at.heading), kTolerance);
        EXPECT_NEAR(snake->getPositionY() - previous.y, -4 * cosDeg(at.heading), kTolerance);
    }
    // 94 frames of about 3.7 points down: 860 − 94 × 4 × cos h stays on screen, and no sway
    // moved it: over a whole weave the sideways steps cancel.
    EXPECT_TRUE(scene->enemyBulletList.contains(snake));
    EXPECT_NEAR(snake->getPositionX(), 240 - 4 * sinDeg(45), 5);
}

// The curve: a Bézier move by (0, −750) over 2 s through (−300, −250) and (300, −500); at its end
// the projectile leaves enemyBulletList and the scene. EnemyBullet4's shadow flies the same curve
// from its own start and goes with it.
TEST_F(BattleTest, CurveFlightEndsAfterTwoSeconds) {
    MainScene* scene = battle();
    ASSERT_TRUE(scene);
    scene->mainRoleWuDi(); // the fan's path crosses the character
    EnemyBullet23* fan = EnemyBullet23::create(scene, {240, 820}, 0, -5);
    EnemyBullet4* thrown = EnemyBullet4::createWithShadow(scene, {200, 820}, 0, -5);
    ASSERT_TRUE(fan && thrown && thrown->shadow);
    EnemyBullet_Shadow* shadow = thrown->shadow.get();
    const Vec2 shadowStart = shadow->getPosition();
    auto curve = [](float t, float c1, float c2, float end) {
        return 3 * (1 - t) * (1 - t) * t * c1 + 3 * (1 - t) * t * t * c2 + t * t * t * end;
    };
    for (int frame : {60, 119}) {
        step(frame == 60 ? 60 : 59);
        SCOPED_TRACE(frame);
        const float t = frame / 120.0f;
        EXPECT_NEAR(fan->getPositionX(), 240 + curve(t, -300, 300, 0), 0.01f);
        EXPECT_NEAR(fan->getPositionY(), 820 + curve(t, -250, -500, -750), 0.01f);
        EXPECT_NEAR(shadow->getPositionX(), shadowStart.x + curve(t, -300, 300, 0), 0.01f);
        EXPECT_NEAR(shadow->getPositionY(), shadowStart.y + curve(t, -250, -500, -750), 0.01f);
        EXPECT_TRUE(scene->enemyBulletList.contains(fan));
    }
    step(1);
    EXPECT_FALSE(scene->enemyBulletList.contains(fan));
    EXPECT_FALSE(isChildOf(fan, scene));
    EXPECT_FALSE(scene->enemyBulletList.contains(thrown));
    EXPECT_FALSE(isChildOf(thrown, scene));
    EXPECT_FALSE(isChildOf(shadow, scene));
}

// Blade-group members: listed but carried by their group (they do not move by themselves), a fan
// spins; the bounding box is in world space; below world y −100 (checked every 0.1 s) a member
// leaves the list and the group, with its shadow.
TEST_F(BattleTest, BladeGroupMembersRideTheirGroup) {
    MainScene* scene = battle();
    ASSERT_TRUE(scene);
    Node* group = Node::create();
    group->setPosition(100, 300);
    scene->addChild(group, 1501);
    EnemyBullet14_Shadow* shadow = EnemyBullet14_Shadow::create(scene, {20, -10}, 0, 0, "fengshan.png");
    EnemyBullet14* blade = EnemyBullet14::create(scene, {20, 0}, 0, -5, shadow, "fengshan.png");
    EnemyBullet14* saw = EnemyBullet14::create(scene, {-20, 0}, 0, -5, nullptr, "ju.png");
    ASSERT_TRUE(shadow && blade && saw);
    EXPECT_TRUE(scene->enemyBulletList.contains(blade));
    EXPECT_FALSE(blade->getParent());
    EXPECT_FALSE(shadow->getParent());
    group->addChild(shadow);
    group->addChild(blade);
    group->addChild(saw);
    step(6);
    EXPECT_EQ(blade->getPosition(), (Vec2{20, 0}));
    EXPECT_EQ(shadow->getPosition().y, -10);
    EXPECT_NEAR(blade->getRotation(), 36, 0.01f);
    EXPECT_EQ(saw->getRotation(), 0);
    const Size size = blade->getContentSize();
    Rect box = blade->getMyBoundingBox();
    EXPECT_FLOAT_EQ(box.origin.x, 120 - size.width / 2);
    EXPECT_FLOAT_EQ(box.origin.y, 300 - size.height / 2);

    group->setPosition(100, -99);
    step(12);
    EXPECT_TRUE(scene->enemyBulletList.contains(blade));
    group->setPosition(100, -101);
    step(6);
    EXPECT_FALSE(scene->enemyBulletList.contains(blade));
    EXPECT_FALSE(scene->enemyBulletList.contains(saw));
    EXPECT_FALSE(isChildOf(blade, group));
    EXPECT_FALSE(isChildOf(shadow, group));
}

// The laser bolt and a plain laser bullet keep to enemyLaserBulletList and fly the standard way.
TEST_F(BattleTest, LaserBoltsKeepToTheirOwnList) {
    MainScene* scene = battle();
    ASSERT_TRUE(scene);
    EnemyBullet12* bolt = EnemyBullet12::create(scene, {240, 500}, 10, -10);
    EnemyLaserBullet* other = EnemyLaserBullet::create(scene, {240, 500}, 0, -10, "bossCarLaser.png");
    ASSERT_TRUE(bolt && other);
    EXPECT_STREQ(bolt->className(), "EnemyBullet12");
    EXPECT_EQ(bolt->getAnchorPoint(), (Vec2{0.5f, 0}));
    EXPECT_EQ(bolt->getRotation(), 10);
    EXPECT_EQ(scene->enemyLaserBulletList.size(), 2u);
    EXPECT_TRUE(scene->enemyBulletList.empty());
    step(10);
    EXPECT_NEAR(bolt->getPositionX(), 240 - 100 * sinDeg(10), kTolerance);
    EXPECT_NEAR(bolt->getPositionY(), 500 - 100 * cosDeg(10), kTolerance);
    step(52); // y 500 − 62 × 9.85 < −100
    EXPECT_TRUE(scene->enemyLaserBulletList.empty());
    EXPECT_FALSE(isChildOf(bolt, scene));
}

TEST(EnemyBulletVelocity, SpeedAlongAngleDegreesClockwiseFromUp) {
    const struct {
        float angle, speed, vx, vy;
    } kCases[] = {{0, -5, 0, -5}, {90, -5, -5, 0}, {30, -10, -5, -8.660254f}, {-30, -10, 5, -8.660254f}, {180, 4, 0, -4}};
    for (const auto& c : kCases) {
        Vec2 v = EnemyBullet::velocityAlong(c.angle, c.speed);
        EXPECT_NEAR(v.x, c.vx, kTolerance) << c.angle;
        EXPECT_NEAR(v.y, c.vy, kTolerance) << c.angle;
    }
}

// Every row's picture and frame animation is in the content pack once a battle has loaded, and
// so are the other projectiles' pictures, animations and armatures.
TEST_F(BattleTest, EveryProjectilePictureAndAnimationExists) {
    ASSERT_TRUE(battle());
    for (const EnemyBulletKind& kind : kEnemyBulletKinds) {
        SCOPED_TRACE(kind.name);
        EXPECT_TRUE(!kind.picture || Sprite::create(kind.picture));
        EXPECT_TRUE(!kind.animation || AnimationCache::shared().getAnimation(kind.animation));
    }
    for (const char* picture : {"ju.png", "fengshan.png", "bossCarLaser.png", "EnemyBulletUpMissile.png", "missile.png",
                                "missielTail_1.png", "zhadanguang01.png", "daoDanTail_01.png", "xian2.png"})
        EXPECT_TRUE(Sprite::create(picture)) << picture;
    for (const char* animation : {"missileHeadAnimation", "daoDanTailAnimation", "missielTail_Animation"})
        EXPECT_TRUE(AnimationCache::shared().getAnimation(animation)) << animation;
    for (const char* armature : {"ZQV_Effect_Armature1", "ZQV_Effect_WaringArmature"})
        EXPECT_TRUE(Armature::create(armature)) << armature;
}

} // namespace
