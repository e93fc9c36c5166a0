#include "app/GameFlags.h"

bool isInMainScene = false;
bool isInPause = false;
bool isInReviveLayer = false;
MainScene* mainS = nullptr;
bool isReplayBGM = false;
bool isEnterInset = false;
