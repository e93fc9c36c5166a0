// The enemy projectiles' dump writer.
#include "enemies/projectiles/EnemyProjectileDump.h"
#include "enemies/projectiles/EnemyBulletBossMissile.h"
#include "enemies/projectiles/EnemyBulletKinds.h"
#include "enemies/projectiles/EnemyBulletUpMissile.h"
#include "enemies/projectiles/HintMissile.h"
#include "enemies/projectiles/Warning.h"

#include "automation/DumpRegistry.h"
#include "automation/DumpValue.h"

namespace {

// Writes the state of enemy projectiles, hints and warnings into a dump. install registers write,
// which tries the types in turn and fills in the fields of the first that matches. Bullets go on
// to writeBullet for their extra fields, and this helper supplies the fields that moving
// projectiles share. A node of another type leaves the dump as it was.
void motion(const engine::Node& node, float vx, float vy, DumpValue& fields) {
    fields.set("kind", DumpValue::string(node.className()));
    fields.set("velocityX", DumpValue::real(vx));
    fields.set("velocityY", DumpValue::real(vy));
    fields.set("rotation", DumpValue::real(node.getRotation()));
}

// The casts below are independent, not a chain, so one bullet can receive more than one group of
// extra fields.
void writeBullet(const EnemyBullet& bullet, DumpValue& fields) {
    motion(bullet, bullet.velocityX, bullet.velocityY, fields);
    fields.set("damage", DumpValue::integer(bullet.damage));
    fields.set("bulletState", DumpValue::integer(bullet.bulletState));
    // The field is present for each bullet of this type and turns false once the weakly held
    // shadow is gone.
    if (auto* thrown = dynamic_cast<const EnemyBulletWithShadow*>(&bullet))
        fields.set("shadow", DumpValue::boolean(static_cast<bool>(thrown->shadow)));
    // The cast is tested before kind() is called. Only snake motion reports a heading; other
    // bullets omit the field instead of writing a zero.
    if (auto* kind = dynamic_cast<const EnemyBulletKindBase*>(&bullet);
        kind && kind->kind().look.motion == EnemyBulletMotion::Snake)
        fields.set("heading", DumpValue::real(kind->snakeHeading));
    if (auto* missile = dynamic_cast<const EnemyBulletUpMissile*>(&bullet)) {
        fields.set("small", DumpValue::integer(missile->small));
        fields.set("canHit", DumpValue::boolean(missile->canHit()));
    }
}

} // namespace

void EnemyProjectileDump::install() {
    DumpRegistry::addActorFields(&EnemyProjectileDump::write);
}

// Only the first matching branch runs. A new type derived from one tested earlier needs its own
// branch above that one, or its fields added in writeBullet.
void EnemyProjectileDump::write(const engine::Node& node, DumpValue& fields) {
    if (auto* bullet = dynamic_cast<const EnemyBullet*>(&node)) {
        writeBullet(*bullet, fields);
    } else if (auto* shadow = dynamic_cast<const EnemyBullet_Shadow*>(&node)) {
        motion(node, shadow->velocityX, shadow->velocityY, fields);
    } else if (auto* missile = dynamic_cast<const EnemyBulletBossMissile*>(&node)) {
        motion(node, missile->velocityX, missile->velocityY, fields);
        fields.set("dropping", DumpValue::boolean(missile->dropping));
        fields.set("targetX", DumpValue::integer(missile->targetX));
        fields.set("targetY", DumpValue::integer(missile->targetY));
    } else if (auto* hint = dynamic_cast<const HintMissile*>(&node)) {
        // Hints do not pass through motion, and their number goes under "hintKind" because "kind"
        // holds a class name in this writer.
        fields.set("hintKind", DumpValue::integer(hint->kind));
        fields.set("missileSpeed", DumpValue::real(hint->missileSpeed));
        fields.set("launched", DumpValue::boolean(hint->launched));
    } else if (auto* warning = dynamic_cast<const Warning*>(&node)) {
        fields.set("loopCount", DumpValue::integer(warning->loopCount));
    }
}
