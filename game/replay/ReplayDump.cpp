#include "replay/ReplayDump.h"

#include "app/SettingsKeys.h"
#include "automation/DumpRegistry.h"
#include "automation/DumpValue.h"
#include "battle/MainScene.h"
#include "replay/BattleRecorder.h"
#include "replay/ReplayPlayer.h"
#include "settings/SettingsStore.h"

namespace {

void writeBattle(const engine::Node& node, DumpValue& out) {
    auto* scene = dynamic_cast<const MainScene*>(&node);
    if (!scene) return;
    DumpValue practice = DumpValue::object();
    practice.set("step", DumpValue::integer(scene->practiceStep));
    practice.set("sandboxed", DumpValue::boolean(settingsSandboxed()));
    if (scene->practiceStep >= 0) practice.set("best", DumpValue::integer(practiceBest(scene->passIndex, scene->practiceStep)));
    out.set("practice", std::move(practice));
    const ReplayPlayer& player = ReplayPlayer::instance();
    DumpValue replay = DumpValue::object();
    replay.set("recording", DumpValue::boolean(BattleRecorder::instance().recording()));
    replay.set("playing", DumpValue::boolean(player.active()));
    replay.set("paused", DumpValue::boolean(player.paused()));
    replay.set("speed", DumpValue::integer(player.speed()));
    replay.set("played", DumpValue::integer(player.played()));
    replay.set("length", DumpValue::integer(player.length()));
    replay.set("ended", DumpValue::boolean(player.ended()));
    out.set("replay", std::move(replay));
}

} // namespace

void ReplayDump::install() {
    DumpRegistry::addBattleFields(writeBattle);
}
