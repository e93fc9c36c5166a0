// The portal wall: three gates across the middle of the screen (y 400) that keep the character
// below y 330 until its hit points are shot away. A plain object kept by the battle scene as
// portalOfWall; the scene's collision tests take the player's bullets in the band between y 400
// and 450 (exclusive) to collisionWithFatalBullet and hold the character down while standing().
#pragma once

#include "base/WeakPtr.h"
#include "field/hazards/Portal.h"

#include <array>

class MainScene;

class PortalOfWall {
public:
    /// Puts the three gates on `scene` at z-order 1502, with the hit points of its level.
    explicit PortalOfWall(MainScene* scene);
    /// A bullet's `damage`; once the damage reaches the hit points the gates close and go.
    void collisionWithFatalBullet(int damage);
    /// The wall still stands (the barrier and the bullet band are active).
    bool standing() const { return damageTaken < hitPoints; }

    /// The wall's hit points on `level` (1..6).
    static int hitPointsOf(int level);
    /// The bullet band (exclusive) and the highest y the character may reach while it stands.
    static constexpr float kBandBottom = 400, kBandTop = 450, kBarrierY = 330;
    static bool inBand(float y) { return y > kBandBottom && y < kBandTop; }

    MainScene* scene = nullptr;
    int hitPoints = 0;
    int damageTaken = 0;
    std::array<engine::WeakPtr<Portal>, 3> portals;
};
