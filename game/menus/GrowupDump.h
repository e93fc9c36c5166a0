// The shop's state in state dumps ("menu"): coins, the five levels, the prices shown, the
// tutorial and whether the shop belongs to a battle.
#pragma once

class GrowupDump {
public:
    /// Adds the shop's writer to DumpRegistry (the game calls it once at start-up).
    static void install();
};
