// The tutorial battle in state dumps: a "guide" section of the battle (GuideScene only) with the
// guide's step, its timer and delay, the button a paused step waits for, what has been offered
// and used, and the speech and panel on screen, so a script can wait for each step.
#pragma once

class GuideDump {
public:
    /// Adds the writer to DumpRegistry (the game calls it once at start-up).
    static void install();
};
