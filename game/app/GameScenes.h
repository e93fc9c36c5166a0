// Tells the scene map how every scene that exists is made, and how development options pick the
// first scene.
#pragma once

namespace engine {
class Scene;
struct RunOptions;
}

/// Registers every scene of the scene map with SceneFlow, with the dump writers.
void registerGameScenes();

/// Registers synchronously everything the loading passes 1 to 3 register, writes the start
/// settings and counts the passes, as if the player had come through the menus (development
/// starts and tests).
void preloadMenuPasses();
/// What a battle started straight away needs (no level map, no character selection): the menu
/// passes, `level` and `character` saved as chosen, the tutorial skipped.
void prepareBattle(int level, int character);

/// The first scene for `options`: the splash, or the scene named by --scene, or the loading
/// pass before a battle for --level/--character (null: the splash).
engine::Scene* firstSceneFor(const engine::RunOptions& options);
