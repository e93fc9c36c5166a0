// The state of the running game as a DumpValue tree, taken at a frame boundary: the frame, the
// scene stack, the engine's pause, the process-wide flags, Global, the saved settings, the audio,
// the battle (when one runs: MainScene's public fields by their names, the actor lists and the
// main role), the running menu's own fields ("menu", from DumpRegistry's scene writers) and a
// compact node tree of the running scene. Scripts read it with `expect` and
// write it with `dump`.
#pragma once

#include "automation/DumpValue.h"

#include <string>

namespace engine {
class Node;
class Scene;
} // namespace engine

class MainScene;

class StateDump {
public:
    /// Depth and children per node of the node tree; items per actor list.
    static constexpr int kTreeDepth = 6;
    static constexpr size_t kTreeChildren = 32;
    static constexpr size_t kListItems = 500;

    /// The whole state now.
    static DumpValue capture();
    /// Writes `dump` as JSON to `path` (created or truncated); false with `error`.
    static bool writeFile(const DumpValue& dump, const std::string& path, std::string& error);

    /// The game's name of a scene: a placeholder's scene name ("FirstScene"), else the class of
    /// the scene's first child (the game's layer), "TransitionScene" for a transition, "" for none.
    static std::string sceneName(const engine::Scene* scene);
    /// The battle being played: mainS when the running scene (or the transition into it) holds it.
    static MainScene* runningBattle();

    static DumpValue battle(const MainScene& scene);
    static DumpValue nodeTree(const engine::Node& node, int depth);
};
