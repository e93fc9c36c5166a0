/*
 * Turns the saved replay files into a panel of touch rows and starts playback of the one touched.
 * init() takes the entries from list() once and makes a button for each; the button keeps only its
 * row index, with which choose() finds the entry again. An entry's error text carries its state
 * from one to the other: empty means the row can be played, anything else greys the row and
 * becomes the message shown on a touch.
 */
#include "menus/ReplayPanel.h"

#include "base/Create.h"
#include "menus/MenuLayout.h"
#include "menus/SeclectPassScene.h"
#include "player/MainRoleRoster.h"
#include "replay/BattleRecorder.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayPlayer.h"
#include "replay/TextButton.h"

#include <algorithm>
#include <filesystem>

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr float kRowH = 66, kTopY = 680;

} // namespace

std::vector<ReplayPanel::Entry> ReplayPanel::list(const std::string& dir) {
    std::vector<std::pair<fs::file_time_type, fs::path>> files;
    std::error_code ec;
    // With the error_code form, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    for (const fs::directory_entry& item : fs::directory_iterator(dir, ec)) {
        if (item.path().extension() != ReplayFile::kExtension || !item.is_regular_file(ec)) continue;
        files.emplace_back(item.last_write_time(ec), item.path());
    }
    // The newest first; the same time by name, the later number first.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second.filename().string() > b.second.filename().string();
    });
    std::vector<Entry> out;
    for (const auto& [time, path] : files) {
        // The files are already sorted, so those beyond the limit are the oldest and are not even
        // opened.
        if (out.size() >= kMaxRows) break;
        Entry entry{path.string(), "", ""};
        ReplayFile replay;
        if (!replay.read(entry.path, entry.error)) {
            entry.text = path.filename().string() + ": cannot be played";
        } else {
            const MainRoleCharacter* character = MainRoleRoster::character(replay.character);
            entry.text = std::string(character ? character->code : "?") + "  level " + std::to_string(replay.level) + "  " +
                         replay.result + "  " + std::to_string(replay.coins) + " coins  " +
                         ReplayFile::lengthText(replay.frames) + "\n" +
                         (replay.practiceStep >= 0 ? "practice from step " + std::to_string(replay.practiceStep) : "whole level");
            // A file that reads well but does not pass this check keeps its summary with the
            // suffix added; an unreadable one shows just its name.
            if (!replay.playableHere(entry.path, entry.error)) entry.text += "  OTHER BUILD";
        }
        out.push_back(std::move(entry));
    }
    return out;
}

ReplayPanel* ReplayPanel::create(SeclectPassScene* map) {
    return initAndAutorelease(new ReplayPanel(map));
}

bool ReplayPanel::init() {
    if (!initPanel("Kept replays", "Button_replaysClose")) return false;
    const std::string dir = BattleRecorder::replaysDirectory();
    entries_ = dir.empty() ? std::vector<Entry>{} : list(dir);
    if (entries_.empty()) showMessage("No replays kept yet: win or lose a battle and press \"Keep replay\".");
    for (size_t row = 0; row < entries_.size(); ++row) {
        const bool playable = entries_[row].error.empty();
        // Row 0 sits at y 680 and row 7 at 680 - 7 * 66 = 218; a height of 58 leaves a gap of 8
        // between rows.
        TextButton::create(
            this, "Button_replay" + std::to_string(row + 1), entries_[row].text, {240, kTopY - float(row) * kRowH},
            {440, kRowH - 8}, playable ? Color4B{70, 110, 170, 255} : Color4B{90, 90, 96, 255}, [this, row] { choose(row); }, 14);
    }
    return true;
}

void ReplayPanel::choose(size_t row) {
    MenuLayout::playButtonSound();
    if (row >= entries_.size()) return;
    // A copy, so that a failed play() leaves the entry as it was and the next touch tries again.
    std::string error = entries_[row].error;
    const std::string& path = entries_[row].path;
    if (error.empty() && ReplayPlayer::instance().play(path, error)) {
        map_->setAllButtonEnable(false);
        return;
    }
    // The file by its name: the folder is the data directory's "replays".
    if (error.rfind(path, 0) == 0) error = fs::path(path).filename().string() + error.substr(path.size());
    showMessage(error);
}
