// The enemy bullet family: each kind's build and flight, the bounds, the shadows' geometry and
// removal, sway, wobble, the snake, the curve, the blade-group members and the laser bolts.
#include "game/field/BattleFixture.h"

#include "enemies/projectiles/EnemyBullet12.h"
#include "enemies/projectiles/EnemyBulletKinds.h"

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

} // namespace
