// The coin stage in state dumps: a "coinStage" section of the battle with the stage's phase, its
// flash, the car, the catch streak and badge, the stage's gems and whether the stage won the
// battle.
#pragma once

class CoinStageDump {
public:
    /// Adds the writer to DumpRegistry (the game calls it once at start-up).
    static void install();
};
