// The practice and playback state in the battle's dump: "practice" (the step the run started
// at, -1 for a whole battle, and its record) and "replay" (recording, playing, paused, speed,
// frames played and in all, ended); on the level map, the open practice chooser or replay list.
#pragma once

class ReplayDump {
public:
    static void install();
};
