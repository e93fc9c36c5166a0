// The field objects in state dumps: the fields of props and airdrops in their lists, and a
// "field" section of the battle with every gem, carrier, blade group, gate and tyre track on the
// scene, the portal wall and the props the next carrier brings.
#pragma once

class FieldDump {
public:
    /// Adds the field objects' writers to DumpRegistry (once per call: the game calls it at
    /// start-up).
    static void install();
};
