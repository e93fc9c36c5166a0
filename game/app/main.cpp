// The desktop entry of the game.
#include "app/Demo.h"
#include "app/GameApplication.h"
#include "app/GameScenes.h"
#include "platform/RunOptions.h"
#include "platform/main/RunMain.h"

#include <memory>

int main(int argc, char** argv) {
    std::unique_ptr<Demo> demo;
    return engine::runMain(argc, argv, [&demo] {
        engine::RunOptions& options = engine::RunOptions::current();
        if (options.demo) {
            // A battle of level 2 with KV unless chosen otherwise; 40 s of game time.
            int level = options.level > 0 ? options.level : 2;
            int character = options.character > 0 ? options.character : 3;
            if (options.frames < 0) options.frames = 40 * 60;
            demo = std::make_unique<Demo>(level, character, options.screenshotDir.empty() ? "demo-screenshots" : options.screenshotDir,
                                          uint64_t(options.frames));
            options.level = options.character = 0;
            return new GameApplication([&demo] {
                demo->start();
                return nullptr;
            });
        }
        return new GameApplication([] { return firstSceneFor(engine::RunOptions::current()); });
    });
}
