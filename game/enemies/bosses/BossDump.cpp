// The bosses' dump writer.
#include "enemies/bosses/BossDump.h"

#include "automation/DumpRegistry.h"
#include "enemies/bosses/Boss_Armature1.h"
#include "enemies/bosses/Boss_Armature2.h"

namespace {

// Death is tested before the phase because phaseTwo stays set when a boss dies in its second
// phase. changePhase sets phaseTwo at the start of "ChangeState", so "two" already shows while
// that movement plays.
const char* phaseName(const Boss_Armature& boss) {
    if (boss.state == ENEMY_DEAD) return "dead";
    if (boss.phaseTwo) return "two";
    return "one";
}

void writeBoss(const engine::Node& node, DumpValue& out) {
    auto* boss = dynamic_cast<const Boss_Armature*>(&node);
    // A node that is no boss leaves `out` as it was.
    if (!boss) return;
    auto i = [](long long v) { return DumpValue::integer(v); };
    out.set("boss", i(boss->kind().number));
    out.set("phase", DumpValue::string(phaseName(*boss)));
    out.set("barLayers", i(boss->barLayers));
    out.set("barPercent", DumpValue::real(boss->barPercent));
    DumpValue layers = DumpValue::array();
    // Layer 1 is the last to empty: 1000 hit points with 300 taken give 250, 250, 200, 0.
    for (int layer = 1; layer <= 4; ++layer) layers.push(i(boss->layerHitPoints(layer)));
    out.set("layerHitPoints", std::move(layers));
    out.set("invulnerable", DumpValue::boolean(boss->invulnerable));
    // routine is 0 between attacks, which leaves the name empty. Boss 2 has no routine rows, so
    // its step supplies the name below.
    std::string attack = boss->routine > 0 ? "attack" + std::to_string(boss->routine) : "";
    if (auto* b2 = dynamic_cast<const Boss_Armature2*>(boss)) {
        attack = b2->currentStep();
        out.set("step", i(b2->step));
        out.set("waveIndex", i(b2->waveIndex));
        out.set("laserLength", i(b2->laserLength));
    }
    if (auto* b1 = dynamic_cast<const Boss_Armature1*>(boss)) out.set("bumpStage", i(b1->bumpStage));
    out.set("currentAttack", DumpValue::string(attack));
    out.set("burstTick", i(boss->burstTick));
    out.set("runMovement", DumpValue::string(boss->runMovement));
}

} // namespace

void BossDump::install() {
    DumpRegistry::addActorFields(writeBoss);
}
