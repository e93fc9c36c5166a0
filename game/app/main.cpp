// The desktop entry of the game.
#include "app/GameApplication.h"
#include "platform/main/RunMain.h"

int main(int argc, char** argv) {
    return engine::runMain(argc, argv, [] { return new GameApplication(); });
}
