// BattleOverlaySource: the lists and the rectangles, in the order the collision tests use them.
#include "battle/BattleOverlaySource.h"

#include "automation/StateDump.h"
#include "battle/CollisionShapes.h"
#include "battle/MainScene.h"
#include "director/Director.h"
#include "player/MainRole_Armature.h"

#include <memory>

using engine::Color4B;
using engine::Rect;
using Count = engine::DevOverlaySource::Count;
using RectGroup = engine::DevOverlaySource::RectGroup;

namespace {

// A colour per kind: the character's greens, enemies red, their projectiles warm, the
// character's projectiles cold, the hazards violet.
constexpr Color4B kRoleHitBox{0, 255, 0, 255};
constexpr Color4B kRoleBox{0, 130, 60, 255};
constexpr Color4B kEnemy{255, 40, 40, 255};
constexpr Color4B kEnemyBullet{255, 0, 255, 255};
constexpr Color4B kLaserBolt{255, 150, 0, 255};
constexpr Color4B kMissile{255, 255, 0, 255};
constexpr Color4B kRoleBullet{0, 220, 255, 255};
constexpr Color4B kSpinBullet{70, 110, 255, 255};
constexpr Color4B kBeam{180, 240, 255, 255};
constexpr Color4B kHazardLaser{170, 90, 255, 255};
constexpr Color4B kAirdrop{255, 140, 200, 255};

template <class T> RectGroup boxes(const char* name, Color4B color, const ActorList<T>& list) {
    RectGroup group{name, color, {}};
    for (T* actor : list) group.rects.push_back(actor->getMyBoundingBox());
    return group;
}

void countLists(const MainScene& scene, std::vector<Count>& out) {
    scene.forEachList([&](const char* name, const auto& list) { out.push_back({name, static_cast<long long>(list.size())}); });
}

// In the battle's own space.
void placeRects(MainScene& scene, std::vector<RectGroup>& out) {
    if (MainRole_Armature* role = scene.mainRole) {
        out.push_back({"hit box", kRoleHitBox, CollisionShapes(*role, scene.roleRects).rects()});
        out.push_back({"character box", kRoleBox, {role->getMyBoundingBox()}});
    }
    RectGroup enemies{"enemyList", kEnemy, {}};
    for (Enemy_Armature* enemy : scene.enemyList) {
        CollisionShapes placed(*enemy, enemy->getBoundingRect());
        enemies.rects.insert(enemies.rects.end(), placed.rects().begin(), placed.rects().end());
    }
    out.push_back(std::move(enemies));
    out.push_back(boxes("enemyBulletList", kEnemyBullet, scene.enemyBulletList));
    out.push_back(boxes("enemyLaserBulletList", kLaserBolt, scene.enemyLaserBulletList));
    out.push_back(boxes("upMissileList", kMissile, scene.upMissileList));
    out.push_back(boxes("roleBulletList", kRoleBullet, scene.roleBulletList));
    out.push_back(boxes("spinBulletList", kSpinBullet, scene.spinBulletList));
    // A beam is tested as 8 points wide from its muzzle up to where it stopped.
    RectGroup beams{"roleLaserList", kBeam, {}};
    for (MainRoleBullet_laser* beam : scene.roleLaserList) {
        if (!beam->getParent() || !beam->isVisible()) continue;
        engine::Vec2 origin = beam->getParent()->convertToWorldSpace(beam->getPosition());
        origin = scene.convertToNodeSpace(origin);
        beams.rects.push_back(Rect(origin.x - 4, origin.y, 8, beam->beamLength));
    }
    out.push_back(std::move(beams));
    // The hazards hurt only while their beam or blast is on.
    RectGroup lasers{"laserList", kHazardLaser, {}};
    for (Laser* laser : scene.laserList) {
        if (laser->collisionOn) lasers.rects.push_back(laser->getMyBoundingBox());
    }
    out.push_back(std::move(lasers));
    RectGroup airdrops{"airdropList", kAirdrop, {}};
    for (Airdrop* airdrop : scene.airdropList) {
        if (airdrop->windowOpen) airdrops.rects.push_back(airdrop->getMyBoundingBox());
    }
    out.push_back(std::move(airdrops));
}

} // namespace

void BattleOverlaySource::install() {
    engine::Director::instance().getDevOverlay().setSource(std::make_unique<BattleOverlaySource>());
}

void BattleOverlaySource::countActors(std::vector<Count>& out) const {
    if (const MainScene* scene = StateDump::runningBattle()) countLists(*scene, out);
}

void BattleOverlaySource::collisionRects(std::vector<RectGroup>& out) const {
    MainScene* scene = StateDump::runningBattle();
    if (!scene) return;
    size_t first = out.size();
    placeRects(*scene, out);
    // The battle's space onto the screen (the battle layer may be moved, by a shake for one).
    const engine::AffineTransform toWorld = scene->getNodeToWorldTransform();
    for (size_t n = first; n < out.size(); ++n) {
        for (Rect& r : out[n].rects) r = toWorld.applyToRect(r);
    }
}
