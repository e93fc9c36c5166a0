// The menus' own state in state dumps ("menu": the shown level, the locks, the arrow, the daily
// reward panel, the collection's pieces, ...), so scripts can drive and check them.
#pragma once

class MenuDump {
public:
    /// Adds the menus' writer to DumpRegistry (the game calls it once at start-up).
    static void install();
};
