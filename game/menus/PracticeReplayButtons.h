// The level map's two extra buttons, left and right above the row of levels: "Practice" opens the practice
// chooser of the selected level, "Replays" the list of kept replays. Shown once the tutorial is
// done.
#pragma once

class SeclectPassScene;

class PracticeReplayButtons {
public:
    static void addTo(SeclectPassScene* map);
};
