// The bosses' fields in state dumps: phase, the HUD bar's layers with the hit points each still
// holds, invulnerability and the routine that runs (with Boss 1's charges and Boss 2's step).
#pragma once

class BossDump {
public:
    /// Adds the bosses' writer to DumpRegistry (the game calls it at start-up).
    static void install();
};
