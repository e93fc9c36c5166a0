// The desktop entry of the game.
#include "app/Demo.h"
#include "app/GameApplication.h"
#include "app/GameScenes.h"
#include "app/ResourceLists.h"
#include "automation/AutomationSession.h"
#include "battle/MainScene.h"
#include "data/ContentValidator.h"
#include "enemies/EnemyRoster.h"
#include "platform/RunOptions.h"
#include "platform/main/RunMain.h"

#include <cstdio>
#include <memory>

#ifdef ZQV_WEB
#include "automation/PageQuery.h"
#include "platform/web/WebBackend.h"
#endif

int main(int argc, char** argv) {
    // Scripts and replays are read and checked before anything starts: a bad one exits with 2
    // before the first frame. Bad options are left to runMain, which prints the usage.
    std::unique_ptr<AutomationSession> automation;
    {
        std::string error;
        auto options = engine::RunOptions::parse(argc, argv, error);
        if (options && !options->spawn.empty() && !EnemyRoster::knows(options->spawn)) {
            std::fprintf(stderr,
                         "zqv: --spawn %s: not an enemy class (Enemy_AnimalArmature1 ... 20, ZQV_Enemy_PlaneArmature1, 4)\n",
                         options->spawn.c_str());
            return 2;
        }
        if (options && options->step >= 0 && options->step >= MainScene::stepCountOf(options->level)) {
            std::fprintf(stderr, "zqv: --step %d: level %d has steps 1 to %d\n", options->step, options->level,
                         MainScene::stepCountOf(options->level) - 1);
            return 2;
        }
        if (options && AutomationSession::wanted(*options)) {
            automation = AutomationSession::create(*options, error);
            if (!automation) {
                std::fprintf(stderr, "zqv: %s\n", error.c_str());
                return 2;
            }
        }
    }
#ifdef ZQV_WEB
    engine::WebBackend::setPageQuery(&pageQuery); // the page's test reads the game's state
#endif
    std::unique_ptr<Demo> demo;
    int code = engine::runMain(
        argc, argv,
        [&demo, &automation]() -> engine::Application* {
            engine::RunOptions& options = engine::RunOptions::current();
            if (options.demo) {
                // A battle of level 2 with KV unless chosen otherwise; 40 s of game time.
                int level = options.level > 0 ? options.level : 2;
                int character = options.character > 0 ? options.character : 3;
                if (options.frames < 0) options.frames = 40 * 60;
                demo = std::make_unique<Demo>(level, character,
                                              options.screenshotDir.empty() ? "demo-screenshots" : options.screenshotDir,
                                              uint64_t(options.frames));
                options.level = options.character = 0;
                return new GameApplication([&demo] {
                    demo->start();
                    return nullptr;
                });
            }
            auto first = [] { return firstSceneFor(engine::RunOptions::current()); };
            if (automation) return automation->makeApplication(first);
            return new GameApplication(first);
        },
        [](const std::string& root) { return engine::ContentValidator::checkNeeded(root, neededFiles()); });
    return automation ? automation->finish(code) : code;
}
