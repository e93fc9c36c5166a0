// The portal wall.
#include "field/hazards/PortalOfWall.h"

#include "battle/MainScene.h"

using namespace engine;

namespace {

// Row 0 is level 1, so level 4 has row 3, 3000 points.
constexpr std::array<int, 6> kHitPoints{720, 2400, 2100, 3000, 10000, 15000};
constexpr std::array<Vec2, 3> kGates{{{100, 400}, {240, 400}, {380, 400}}};

} // namespace

int PortalOfWall::hitPointsOf(int level) {
    // A level outside 1..6 falls back to row 0, so level 9 gives 720.
    return kHitPoints[size_t(level >= 1 && level <= 6 ? level - 1 : 0)];
}

PortalOfWall::PortalOfWall(MainScene* owner) : scene(owner), hitPoints(hitPointsOf(owner->passIndex)) {
    for (size_t n = 0; n < kGates.size(); ++n) {
        if (Portal* portal = Portal::create(kGates[n])) {
            scene->addChild(portal, 1502);
            portals[n] = portal;
        }
    }
    scene->schedule(&MainScene::updatePortalCollision);
    scene->schedule(&MainScene::preventMainRole);
}

// Damage adds up until it reaches the hit points. On level 1, hits of 700 and 50 make 750, past
// 720, and the second one closes the gates. Later bullets stop at the first test, so the closing
// runs once.
void PortalOfWall::collisionWithFatalBullet(int damage) {
    if (!standing()) return;
    damageTaken += damage;
    if (standing()) return;
    for (const WeakPtr<Portal>& portal : portals) {
        if (portal) portal.get()->dead();
    }
    // The character may move up freely again.
    scene->unschedule(&MainScene::updatePortalCollision);
    scene->unschedule(&MainScene::preventMainRole);
}
