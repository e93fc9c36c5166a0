// The process-wide flags through which the battle tells the application object what state it
// is in, so going to the background and coming back does the right thing.
#pragma once

#include "base/WeakPtr.h"

class MainScene;

/// A battle scene (or the tutorial) runs and has not been covered by the upgrade scene.
extern bool isInMainScene;
/// The battle's pause overlay is up.
extern bool isInPause;
/// The battle's revive overlay (five-second countdown) is up.
extern bool isInReviveLayer;
/// The current battle scene, set at the end of its initialisation; reads null once that battle
/// is gone (replaced by another scene).
extern engine::WeakPtr<MainScene> mainS;
/// Set by scenes that changed the music; the level map and the shop clear it and restart the menu music.
extern bool isReplayBGM;
/// The title's story button asked for the opening story.
extern bool isEnterInset;
