/*
 * Defines the shared flags, all false or null at program start.
 */
#include "app/GameFlags.h"

#include "battle/MainScene.h"

bool isInMainScene = false;
bool isInPause = false;
bool isInReviveLayer = false;
engine::WeakPtr<MainScene> mainS;
bool isReplayBGM = false;
bool isEnterInset = false;
