// Character selection's state in state dumps ("menu"): the character chosen, the slides
// run, the preview's class, whether Play and a swipe is taken now and where the showcases are.
#pragma once

class SeclectBearDump {
public:
    /// Adds the selection's writer to DumpRegistry (the game calls it once at start-up).
    static void install();
};
