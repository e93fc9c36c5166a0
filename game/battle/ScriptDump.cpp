// The level script's section of the battle dump.
#include "battle/ScriptDump.h"

#include "automation/DumpRegistry.h"
#include "automation/DumpValue.h"
#include "battle/MainScene.h"

using namespace engine;

namespace {

/// The hazard phase running, or "none".
const char* hazardOf(const MainScene& scene) {
    // The checks run in a fixed order and the first match wins, so if two of these callbacks were
    // scheduled at once only the earlier one here would be reported.
    if (scene.isScheduled(&MainScene::addHintMissile)) return "hintMissiles";
    if (scene.isScheduled(&MainScene::addHintMissile4)) return "randomHintMissiles";
    if (scene.isScheduled(&MainScene::addLaser)) return "lasers";
    if (scene.isScheduled(&MainScene::addAirdrop)) return "airdrops";
    return "none";
}

void writeScript(const Node& node, DumpValue& out) {
    // The writer takes a plain Node, so a node that is not a MainScene leaves the dump untouched,
    // without even an empty section.
    auto* scene = dynamic_cast<const MainScene*>(&node);
    if (!scene) return;
    DumpValue script = DumpValue::object();
    script.set("step", DumpValue::integer(scene->waveStep));
    script.set("phase", DumpValue::integer(scene->battlePhase));
    script.set("hazard", DumpValue::string(hazardOf(*scene)));
    script.set("wave", DumpValue::integer(scene->hazardWave));
    script.set("speaking", DumpValue::boolean(scene->isScheduled(&MainScene::updateSpeak)));
    script.set("dialogue", DumpValue::integer(scene->dialogueIndex));
    script.set("line", DumpValue::integer(scene->dialogueLine));
    // Only whether a dialogue layer is set goes into the dump, nothing about the layer itself.
    script.set("dialogueLayer", DumpValue::boolean(bool(scene->dialogueLayer)));
    DumpValue steps = DumpValue::array();
    for (int step : scene->animalSteps) steps.push(DumpValue::integer(step));
    script.set("carrierSteps", std::move(steps));
    script.set("invincible", DumpValue::boolean(scene->scriptInvincible));
    // The section is attached last, by move, so script must not be used after this line. Its key
    // matches the name given in install().
    out.set("script", std::move(script));
}

} // namespace

void ScriptDump::install() {
    DumpRegistry::addBattleFields(writeScript, "script");
}
