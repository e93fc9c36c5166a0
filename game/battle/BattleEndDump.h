// The battle's end in state dumps: an "end" section of the battle naming the overlay that is up
// ("none", "pause", "revive", "lose" or "win"), the revive countdown and the win overlay's coin
// count-up, so a script can wait on them.
#pragma once

class BattleEndDump {
public:
    /// Adds the writer to DumpRegistry (the game calls it once at start-up).
    static void install();
};
