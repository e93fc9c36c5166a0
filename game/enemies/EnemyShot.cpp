// Firing the rows of the enemies' attack tables through the projectile classes.
#include "enemies/EnemyShot.h"

#include "enemies/projectiles/EnemyBullet12.h"
#include "enemies/projectiles/EnemyBulletKinds.h"
#include "scene/Node.h"

#include <array>

using namespace engine;

namespace {

// Gives every projectile class one signature so that it fits a Launcher slot. Arguments a class
// has no use for are dropped here: sway, picture and shadowDrop reach the shadowed classes alone.
template <int N>
Node* fire(MainScene* scene, const Vec2& at, float angle, float speed, float sway, const char* picture, int shadowDrop) {
    // Bullet 12 has a class of its own, and testing for it first keeps EnemyBulletOf<12> from
    // being instantiated.
    if constexpr (N == 12) {
        return EnemyBullet12::create(scene, at, angle, speed);
    } else if constexpr (EnemyBulletOf<N>::row().shadowed) {
        return EnemyBulletOf<N>::createWithShadow(scene, at, angle, speed, EnemyBulletStyle{sway, picture, float(shadowDrop)});
    } else {
        return EnemyBulletOf<N>::create(scene, at, angle, speed);
    }
}

using Launcher = Node* (*)(MainScene*, const Vec2&, float, float, float, const char*, int);

struct ProjectileRow {
    const char* name;
    Launcher launch;
};

// In the order of EnemyProjectile.
// clang-format off
constexpr std::array<ProjectileRow, 19> kProjectiles = {{
    {"EnemyBullet1", &fire<1>},
    {"EnemyBullet2", &fire<2>},
    {"EnemyBullet3", &fire<3>},
    {"EnemyBullet4", &fire<4>},
    {"EnemyBullet5", &fire<5>},
    {"EnemyBullet6", &fire<6>},
    {"EnemyBullet7", &fire<7>},
    {"EnemyBullet8", &fire<8>},
    {"EnemyBullet9", &fire<9>},
    {"EnemyBullet10", &fire<10>},
    {"EnemyBullet12", &fire<12>},
    {"EnemyBullet15", &fire<15>},
    {"EnemyBullet17", &fire<17>},
    {"EnemyBullet18", &fire<18>},
    {"EnemyBullet19", &fire<19>},
    {"EnemyBullet20", &fire<20>},
    {"EnemyBullet21", &fire<21>},
    {"EnemyBullet22", &fire<22>},
    {"EnemyBullet23", &fire<23>},
}};
// clang-format on

} // namespace

Node* EnemyShot::launch(MainScene* scene, EnemyProjectile kind, const Vec2& at, float angle, float speed, float sway,
                        const char* picture, int shadowDrop) {
    // The enumerator is the index, with no range check, so the table and the enum must change
    // together: Bullet12 is enumerator 10 and finds row 10, "EnemyBullet12".
    return kProjectiles[size_t(kind)].launch(scene, at, angle, speed, sway, picture, shadowDrop);
}

// A count of 5 visits i = 0, 2 and 4, four points each, and with the nose pair gives 14 points.
// For i = 4 they lie at x ±60, y -10 and 10. A count of 6 gives the same points, and 7 adds the
// next row.
std::vector<Vec2> EnemyShot::wingPoints(int wingCount) {
    std::vector<Vec2> points;
    for (int i = 0; i < wingCount; i += 2) {
        float fi = float(i);
        points.insert(points.end(),
                      {{15 * fi, 10 * fi - 50}, {-15 * fi, 10 * fi - 50}, {15 * fi, 10 * fi - 30}, {-15 * fi, 10 * fi - 30}});
    }
    points.insert(points.end(), {{0, -50}, {0, -30}});
    return points;
}

// The points turn with `from` while the shots share one angle, so the chevron keeps its shape in
// flight.
void EnemyShot::launchWings(MainScene* scene, const Node& from, int wingCount, float angle) {
    for (Vec2 point : wingPoints(wingCount))
        launch(scene, EnemyProjectile::Bullet8, from.convertToWorldSpaceAR(point), angle, kWingSpeed, 0, nullptr, 0);
}

const char* EnemyShot::name(EnemyProjectile kind) {
    return kProjectiles[size_t(kind)].name;
}
