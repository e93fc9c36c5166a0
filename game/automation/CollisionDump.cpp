// CollisionDump: boxes and outlines by actor list.
#include "automation/CollisionDump.h"

#include "battle/CollisionShapes.h"
#include "battle/MainScene.h"
#include "player/MainRole_Armature.h"

using engine::Rect;

namespace {

// Each field goes through DumpValue::real, so a coordinate that is not finite is written as null
// and not as a number.
DumpValue rect(const Rect& r) {
    DumpValue out = DumpValue::object();
    out.set("x", DumpValue::real(r.origin.x));
    out.set("y", DumpValue::real(r.origin.y));
    out.set("width", DumpValue::real(r.size.width));
    out.set("height", DumpValue::real(r.size.height));
    return out;
}

// Writes one actor's box beside its collision rectangles. The box comes in as an argument because
// className is all this helper itself asks of engine::Node; `local` holds the rectangles before
// CollisionShapes places them for the owner.
DumpValue outline(const engine::Node& owner, const Rect& box, const std::vector<Rect>& local) {
    DumpValue out = DumpValue::object();
    out.set("class", DumpValue::string(owner.className()));
    out.set("box", rect(box));
    DumpValue rects = DumpValue::array();
    CollisionShapes placed(owner, local);
    for (const Rect& r : placed.rects()) rects.push(rect(r));
    out.set("rects", std::move(rects));
    return out;
}

// Serves projectile lists of different element types: T only has to offer className and
// getMyBoundingBox. An empty list gives an empty array, so its `length` can still be read as 0.
template <class T> DumpValue boxes(const ActorList<T>& list) {
    DumpValue out = DumpValue::array();
    for (T* actor : list) {
        DumpValue one = DumpValue::object();
        one.set("class", DumpValue::string(actor->className()));
        one.set("box", rect(actor->getMyBoundingBox()));
        out.push(std::move(one));
    }
    return out;
}

} // namespace

DumpValue CollisionDump::battle(MainScene& scene) {
    DumpValue out = DumpValue::object();
    MainRole_Armature* role = scene.mainRole;
    // Without a character the key stays, holding null, so a reader can tell "no character" from a
    // misspelt name.
    out.set("mainRole", role ? outline(*role, role->getMyBoundingBox(), scene.roleRects) : DumpValue());
    DumpValue enemies = DumpValue::array();
    for (Enemy_Armature* enemy : scene.enemyList) {
        DumpValue one = outline(*enemy, enemy->getMyBoundingBox(), enemy->getBoundingRect());
        // Added after outline has filled the object, so the state comes last in an enemy's JSON.
        one.set("state", DumpValue::integer(enemy->state));
        enemies.push(std::move(one));
    }
    out.set("enemyList", std::move(enemies));
    out.set("enemyBulletList", boxes(scene.enemyBulletList));
    out.set("enemyLaserBulletList", boxes(scene.enemyLaserBulletList));
    out.set("upMissileList", boxes(scene.upMissileList));
    out.set("roleBulletList", boxes(scene.roleBulletList));
    out.set("spinBulletList", boxes(scene.spinBulletList));
    return out;
}
