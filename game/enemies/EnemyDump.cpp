// The enemies' dump writer.
#include "enemies/EnemyDump.h"

#include "armature/ArmatureAnimation.h"
#include "automation/DumpRegistry.h"
#include "enemies/Enemy_AnimalArmature.h"

namespace {

// There is no default case, so a value outside the three states drops out of the switch and is
// written as "?".
const char* stateName(enemy_state state) {
    switch (state) {
    case ENEMY_ENTER:
        return "enter";
    case ENEMY_ATTACK:
        return "attack";
    case ENEMY_DEAD:
        return "dead";
    }
    return "?";
}

void writeEnemy(const engine::Node& node, DumpValue& out) {
    // Any node can be passed in, and one that is not an Enemy_BossArmature adds no fields.
    auto* enemy = dynamic_cast<const Enemy_BossArmature*>(&node);
    if (!enemy) return;
    // Widens the various integer fields to one type, so each line below needs no cast of its own.
    auto i = [](long long v) { return DumpValue::integer(v); };
    out.set("state", DumpValue::string(stateName(enemy->state)));
    out.set("hitPoints", i(enemy->hitPoints));
    out.set("damageTaken", i(enemy->damageTaken));
    out.set("attackInterval", i(enemy->attackInterval));
    out.set("attackCounter", i(enemy->attackCounter));
    out.set("attackIndex", i(enemy->attackIndex));
    out.set("attackCode", i(enemy->lastAttackCode));
    out.set("arrivalKind", i(enemy->arrivalKind));
    out.set("spawnX", i(enemy->spawnX));
    out.set("stopY", i(enemy->stopY));
    out.set("rotation", DumpValue::real(enemy->getRotation()));
    // Only the horizontal scale is written, so a different vertical scale would not show in the
    // dump.
    out.set("scale", DumpValue::real(enemy->getScaleX()));
    // An enemy without an animation gets an empty string, so the key is present either way.
    out.set("movement", DumpValue::string(enemy->animation ? enemy->animation->getCurrentMovementID() : ""));
    // These four fields exist only for enemies of this derived class. A reader of the dump must
    // expect them to be absent on other enemies.
    if (auto* regular = dynamic_cast<const Enemy_AnimalArmature*>(enemy)) {
        out.set("level", i(regular->getLv()));
        out.set("burstCode", i(regular->burstCode));
        out.set("burstTick", i(regular->burstTick));
        out.set("runningActions", i(static_cast<long long>(regular->getNumberOfRunningActions())));
    }
}

} // namespace

void EnemyDump::install() {
    DumpRegistry::addActorFields(writeEnemy);
}
