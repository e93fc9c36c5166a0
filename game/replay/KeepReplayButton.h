// What the win and lose overlays add for replays and practice: the "Keep replay" button (while
// the battle records; once pressed it reads "Replay kept", or names what went wrong) and, in a
// practice run, a note that nothing is saved but the practice record.
#pragma once

namespace engine {
class Node;
}
class MainScene;

class KeepReplayButton {
public:
    static void addTo(engine::Node* overlay, MainScene* scene);
};
