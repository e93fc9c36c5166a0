// The practice chooser of the level map: every step of the selected level's script (what it
// is: a wave, a warning, the coin stage, ...), the boss marked, each with the best practice
// result from it; touching one starts a practice run from there (through character selection).
#pragma once

#include "menus/MapPanel.h"

class PracticeChooser : public MapPanel {
public:
    static PracticeChooser* create(SeclectPassScene* map);
    bool init() override;
    const char* className() const override { return "PracticeChooser"; }

    int level() const { return level_; }
    /// What step `step` of `level` is, in a word or two ("Wave", "Warning", "Boss", ...).
    static std::string stepKind(int level, int step);
    /// The best result of a practice from `step`, as the chooser shows it.
    static std::string bestText(int level, int step);

private:
    explicit PracticeChooser(SeclectPassScene* map) : MapPanel(map) {}
    void start(int step);
    int level_ = 1;
};
