/*
 * Supplies practice, recording and playback state to the automation dump through two writers
 * registered with DumpRegistry. Each writer checks the type of what it is given and adds nothing
 * when it finds no match, so neither needs to know which scene is showing. Both only read: the
 * values come from the scene or panel and from the recorder and player singletons.
 */
#include "replay/ReplayDump.h"

#include "app/SettingsKeys.h"
#include "automation/DumpRegistry.h"
#include "automation/DumpValue.h"
#include "battle/MainScene.h"
#include "menus/PracticeChooser.h"
#include "menus/ReplayPanel.h"
#include "replay/BattleRecorder.h"
#include "replay/ReplayPlayer.h"
#include "settings/SettingsStore.h"

namespace {

// Works for a MainScene or a class derived from it; for other nodes the dump is left as it was.
void writeBattle(const engine::Node& node, DumpValue& out) {
    auto* scene = dynamic_cast<const MainScene*>(&node);
    if (!scene) return;
    DumpValue practice = DumpValue::object();
    practice.set("step", DumpValue::integer(scene->practiceStep));
    practice.set("sandboxed", DumpValue::boolean(settingsSandboxed()));
    // The record is looked up by level and step, so a whole battle, whose step is -1, gets no
    // "best" field at all.
    if (scene->practiceStep >= 0) practice.set("best", DumpValue::integer(practiceBest(scene->passIndex, scene->practiceStep)));
    out.set("practice", std::move(practice));
    // These fields are written even when nothing plays back, so a reader should check "playing"
    // before relying on speed or length.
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

// The level map's panels: "practiceChooser" (its level) and "replays" (each row's text and why
// it cannot be played), with the message shown.
void writeMap(const engine::Node& node, DumpValue& out) {
    // Only direct children are searched; a panel placed deeper in the tree would not appear in the
    // dump.
    for (const engine::Node* child : node.getChildren()) {
        if (auto* chooser = dynamic_cast<const PracticeChooser*>(child)) {
            DumpValue panel = DumpValue::object();
            panel.set("level", DumpValue::integer(chooser->level()));
            panel.set("message", DumpValue::string(chooser->message()));
            out.set("practiceChooser", std::move(panel));
        }
        if (auto* list = dynamic_cast<const ReplayPanel*>(child)) {
            DumpValue panel = DumpValue::object();
            DumpValue rows = DumpValue::array();
            // Rows follow the order of the panel's entries, so a row's index in the dump is its
            // index in the list.
            for (const ReplayPanel::Entry& entry : list->entries()) {
                DumpValue row = DumpValue::object();
                row.set("text", DumpValue::string(entry.text));
                row.set("error", DumpValue::string(entry.error));
                rows.push(std::move(row));
            }
            panel.set("rows", std::move(rows));
            panel.set("message", DumpValue::string(list->message()));
            out.set("replays", std::move(panel));
        }
    }
}

} // namespace

// Has to run before a dump is taken, since the registry learns of both writers only here.
void ReplayDump::install() {
    DumpRegistry::addBattleFields(writeBattle);
    DumpRegistry::addSceneFields(writeMap);
}
