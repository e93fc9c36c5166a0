// MainScene: the level script.
#include "battle/MainScene.h"

// Until the dialogues exist the opening step does what the end of the opening dialogue does:
// play starts and an owned shield goes on. Later steps come with the script.
void MainScene::addEnemy(float) {
    int step = waveStep++;
    if (step == 0) {
        startGame();
        continueUseHundun();
    }
}
