// The enemies' fields in state dumps: state, hit points, damage, the attack clock and the running
// burst of every item of enemyList.
#pragma once

class EnemyDump {
public:
    /// Adds the enemies' writer to DumpRegistry (once per call: the game calls it at start-up).
    static void install();
};
