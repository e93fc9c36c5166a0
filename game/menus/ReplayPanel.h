// The kept replays on the level map: the newest first, each with its character, level,
// result, coins and length (and the practice step it started at); touching one plays it back.
// A file that cannot be played (damaged, not a replay, from another build) is listed as such
// and touching it shows why.
#pragma once

#include "menus/MapPanel.h"

#include <string>
#include <vector>

class PracticeChooser;

class ReplayPanel : public MapPanel {
public:
    static constexpr int kMaxRows = 8;

    struct Entry {
        std::string path;
        std::string text;  ///< what the row shows
        std::string error; ///< why it cannot be played; empty when it can
    };
    /// The kept replays in `dir`, the newest first (at most kMaxRows).
    static std::vector<Entry> list(const std::string& dir);

    static ReplayPanel* create(SeclectPassScene* map);
    bool init() override;
    const char* className() const override { return "ReplayPanel"; }
    const std::vector<Entry>& entries() const { return entries_; }

private:
    explicit ReplayPanel(SeclectPassScene* map) : MapPanel(map) {}
    void choose(size_t row);
    std::vector<Entry> entries_;
};
