// The level script in state dumps: a "script" section of the battle with where the script
// stands (step, phase, the running hazard phase and its wave, the dialogue and its line, the
// carrier steps) so a script can wait on it.
#pragma once

class ScriptDump {
public:
    /// Adds the script's writer to DumpRegistry (the game calls it at start-up).
    static void install();
};
