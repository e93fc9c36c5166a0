// The desktop entry of the game.
#include "app/Demo.h"
#include "app/GameApplication.h"
#include "app/GameScenes.h"
#include "app/ResourceLists.h"
#include "automation/AutomationSession.h"
#include "autoplay/AttractDemo.h"
#include "autoplay/AutoplaySession.h"
#include "battle/MainScene.h"
#include "data/ContentValidator.h"
#include "director/Director.h"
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
    std::unique_ptr<AutoplaySession> autoplay;
    int code = engine::runMain(
        argc, argv,
        [&demo, &automation, &autoplay]() -> engine::Application* {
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
            std::function<engine::Scene*()> first = [] { return firstSceneFor(engine::RunOptions::current()); };
            GameApplication* app = nullptr;
            if (options.autoplay) {
                // The battle of --level or, without it, of the saved level from the title; the
                // result line when it ends, and the run ends with it.
                AutoplaySession::Plan plan;
                plan.level = options.level;
                plan.character = options.character;
                plan.fromTitle = options.level == 0;
                plan.upgrades = UpgradePlan::parse(options.upgrades).value_or(UpgradePlan::Kind::Saved);
                plan.yieldToPlayer = !options.headless;
                plan.runFrames = options.frames > 0 ? uint64_t(options.frames) : 0;
                autoplay = std::make_unique<AutoplaySession>(plan);
                if (options.level > 0) {
                    first = [&autoplay] {
                        engine::Scene* scene = firstSceneFor(engine::RunOptions::current());
                        autoplay->prepare();
                        return scene;
                    };
                }
            }
            app = automation ? automation->makeApplication(first) : new GameApplication(first);
            if (autoplay) {
                autoplay->install([](AutoplaySession& session) {
                    if (session.yielded()) return;
                    std::printf("%s\n", session.resultLine().c_str());
                    std::fflush(stdout);
                    session.stop();
                    engine::Director::instance().end();
                });
            }
            // The title's attract demo, in a window the player plays in.
            if (!options.headless && !options.autoplay && !automation) AttractDemo::enable(true);
            return app;
        },
        [](const std::string& root) { return engine::ContentValidator::checkNeeded(root, neededFiles()); });
    code = automation ? automation->finish(code) : code;
    if (autoplay && !autoplay->yielded()) {
        // Stopped (--frames, a script, the window closed) before the battle ended: not won.
        if (autoplay->result() == AutoplaySession::Result::Running) autoplay->giveUp("stopped before the battle ended");
        if (autoplay->reason() == "stopped before the battle ended") std::printf("%s\n", autoplay->resultLine().c_str());
        if (code == 0 && autoplay->result() != AutoplaySession::Result::Won) code = 1;
    }
    return code;
}
