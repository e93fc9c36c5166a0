// Which scene follows which, under which condition and with which transition: the one place in
// the game that changes scenes. Every scene calls the function named after its trigger.
//
// Scenes register how they are made (registerGameScenes registers every one). A scene without a
// registration is a programming error: it is logged and the running scene stays.
#pragma once

#include "director/TransitionScene.h"

#include <functional>
#include <string>

namespace engine {
class Scene;
}

enum class SceneId { Logo, Loading, First, Inset, SeclectPass, SeclectBear, Pintu, Growup, Main, Guide, WinInset };
/// How many scenes the map has (WinInset is the last).
inline constexpr int kSceneCount = int(SceneId::WinInset) + 1;

class SceneFlow {
public:
    using Factory = std::function<engine::Scene*(int argument)>;
    using Kind = engine::TransitionScene::Kind;

    /// How scene `id` is made (`argument`: the loading target; for the shop 1 when the running
    /// battle pushes it; unused by the others).
    static void registerScene(SceneId id, Factory factory);
    static bool isRegistered(SceneId id);
    /// A new scene `id`; null (with the error logged) when it has no registration or its factory
    /// fails, and the callers then keep the running scene.
    static engine::Scene* make(SceneId id, int argument = 0);
    /// The scene's class name as the game calls it ("FirstScene", "LoadingScene", ...).
    static const char* name(SceneId id);
    /// The scene id of a name (for --scene); false when unknown.
    static bool fromName(const std::string& name, SceneId& out);

    /// Replaces the running scene with `id` through `kind` lasting `seconds`.
    static void replace(SceneId id, Kind kind = Kind::None, float seconds = 0, int argument = 0);

    // --- the triggers ----------------------------------------------------------------------
    static void splashDone();
    /// The loading scene's pass for `target` finished (flags and settings are handled here).
    static void loadingDone(int target);
    static void titlePlay();
    static void titleStory();
    static void titleQuit();
    static void storyDone();
    static void levelMapPlay();
    static void levelMapUpgrade();
    static void levelMapBack();
    static void bearPlay();
    static void bearPictures();
    static void bearBack();
    static void picturesBack();
    /// The tutorial battle is over (its boss has left).
    static void tutorialDone();
    static void shopBack();
    static void battleLevelUp();
    static void battleGiveUp();
    static void winAgain();
    static void winUpgrade();
    static void loseRestart();
    static void loseUpgrade();
    static void finalLevelWon();
    static void endingBack();

    /// Development starts (--level, the demo) go straight to the battle even when the tutorial
    /// has not been played; nothing is saved about it.
    static void setTutorialSkipped(bool skip);

    /// Forgets every registration (tests).
    static void resetRegistrations();
};
