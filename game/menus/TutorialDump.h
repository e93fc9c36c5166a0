// The first-run tutorial's steps on the level map, character selection and the shop in state
// dumps: "menu.tutorial" says which step is on screen (the guide panel that shows), the button
// it teaches and the buttons that take a touch now, so a script can wait for the next step and
// tap what the player is shown. Null once the screen's tutorial is over.
#pragma once

class TutorialDump {
public:
    /// Adds the writer to DumpRegistry (the game calls it once at start-up).
    static void install();
};
