// The state of the running game as a DumpValue tree, taken at a frame boundary: the frame, the
// engine's pause, the developer overlay's state ("overlay": the one section that differs between
// runs with the overlay on and off), the scene stack, the process-wide flags, Global, the saved
// settings, the audio, the battle (when one runs: MainScene's public fields by their names, every
// item of the actor lists and the main role), the running menu's own fields ("menu", from
// DumpRegistry's scene writers) and the whole node tree of the running scene. Scripts read it with `expect` and write
// it with `dump`; a dump may cut the tree at a depth, and then says at each cut how much it left
// out.
#pragma once

#include "automation/DumpValue.h"

#include <string>
#include <string_view>

namespace engine {
class Node;
class Scene;
} // namespace engine

class MainScene;

class StateDump {
public:
    /// What a dump leaves out: by default nothing.
    struct Options {
        /// Levels of the node tree kept, the running scene being the first; 0 keeps every level.
        int treeDepth = 0;
    };

    /// The whole state now.
    static DumpValue capture() { return capture(Options{}); }
    /// Just what a check of `path` reads (a check reads one path): the section the path starts in,
    /// or every section when the path's first part names none.
    static DumpValue captureFor(std::string_view path);
    static DumpValue capture(const Options& options);
    /// Writes `dump` as JSON to `path` (created or truncated); false with `error`.
    static bool writeFile(const DumpValue& dump, const std::string& path, std::string& error);

    /// The game's name of a scene: the class of the scene's first child (the game's layer,
    /// "FirstScene"), "TransitionScene" for a transition, "" for none.
    static std::string sceneName(const engine::Scene* scene);
    /// The battle being played: mainS when the running scene (or the transition into it) holds it.
    static MainScene* runningBattle();

    /// `part` (empty: everything) names the one field a check reads: the actor lists, the main
    /// role and the sections of registered writers are then left out unless it is theirs.
    static DumpValue battle(const MainScene& scene, std::string_view part = {});
    /// `node` and the nodes below it, `depth` levels of them (0: all). A node whose children are
    /// cut off counts them in "childrenLeftOut" and all the nodes below it in "nodesLeftOut";
    /// `leftOut` (when given) adds up the latter.
    static DumpValue nodeTree(const engine::Node& node, int depth = 0, long long* leftOut = nullptr);
    /// The fields every dumped node has: class, position, visible, rotation, scale, opacity, and
    /// the damage of a node that deals one (the player's bullets and beam).
    static void addNodeFields(const engine::Node& node, DumpValue& out);

private:
    /// The section named `section` only ("battle", "settings", "tree" with its cut, ...; empty:
    /// all), and of the battle what a path into its `part` reads.
    static DumpValue capture(const Options& options, std::string_view section, std::string_view part);
};
