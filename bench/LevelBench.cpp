// Each whole level headless, as fast as it runs: the level's end-to-end script
// (tests/e2e/levelN_script.zqs: the character made invincible, every dialogue page tapped on) from
// the loading pass before the battle to the script's last check, with every changed frame drawn
// into the headless picture by the software renderer the headless backend screenshots with (the
// end-to-end runs themselves draw nothing). Seeded by the script, the date fixed, sound off.
// Counters: frames stepped, frames drawn, frames per second, and the ratio to real time (60 fps).
// Args: the level, 1-6, and whether frames are drawn (0: the logic and the script alone, as the
// end-to-end runs). One iteration each (level 6 is over half an hour of game time).
//
// Instruction counts that do not depend on the machine's load:
//   valgrind --tool=callgrind --toggle-collect='*runWholeLevel*' zqv_bench --benchmark_filter='BM_WholeLevel/level:3/drawn:1'
#include "BenchKeep.h"
#include "app/GameApplication.h"
#include "app/GameScenes.h"
#include "audio/AudioEngine.h"
#include "automation/AutomationSession.h"
#include "base/FrameClock.h"
#include "base/GameClock.h"
#include "base/Random.h"
#include "director/Director.h"
#include "files/FileUtils.h"
#include "platform/AppRunner.h"
#include "platform/RunOptions.h"
#include "platform/headless/HeadlessBackend.h"
#include "settings/SettingsStore.h"
#include "ui/FocusNavigator.h"

#ifdef ZQV_HAVE_SDL
#include "platform/sdl/SdlSurfaceRenderer.h"
#endif

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

using namespace engine;

namespace {

namespace fs = std::filesystem;

const fs::path kSourceRoot = fs::path(__FILE__).parent_path().parent_path();
// The characters the level scripts' tests start each level with (tests/CMakeLists.txt).
constexpr int kCharacterOfLevel[] = {0, 1, 2, 3, 4, 4, 2};

/// A fresh directory (the run's working directory, where the script's dump lands, and its data
/// directory), entered for the run and removed again afterwards.
class ScratchRun {
public:
    ScratchRun() {
        char pattern[] = "/tmp/zqv-level-bench-XXXXXX";
        dir_ = mkdtemp(pattern);
        previous_ = fs::current_path();
        fs::current_path(dir_);
    }
    ~ScratchRun() {
        SettingsStore::shared().close();
        std::error_code ignored;
        fs::current_path(previous_, ignored);
        fs::remove_all(dir_, ignored);
    }
    const std::string& dir() const { return dir_; }

private:
    std::string dir_;
    fs::path previous_;
};

/// Frames stepped and drawn by one whole run, and whether its script passed.
struct LevelRun {
    long frames = 0;
    long drawn = 0;
    int code = 1;
};

/// Counts the frames the headless backend draws.
class CountingBackend : public HeadlessBackend {
public:
    using HeadlessBackend::HeadlessBackend;
    void present() override { ++drawn; }
    long drawn = 0;
};

// A function of its own (see BenchKeep.h) so callgrind can collect the run alone.
ZQV_BENCH_KEEP LevelRun runWholeLevel(CountingBackend& backend, AutomationSession& session) {
    std::unique_ptr<Application> app(session.makeApplication([] { return firstSceneFor(RunOptions::current()); }));
    LevelRun run;
    run.frames = AppRunner::run(*app, backend, -1);
    run.drawn = backend.drawn;
    run.code = session.finish(0);
    app.reset();
    Director::instance().reset();
    return run;
}

void BM_WholeLevel(benchmark::State& state) {
    const int level = int(state.range(0));
    const bool drawn = state.range(1) != 0;
    LevelRun last;
    double seconds = 0;
    for (auto _ : state) {
        std::unique_ptr<Renderer> picture;
#ifdef ZQV_HAVE_SDL
        picture = SdlSurfaceRenderer::create();
#endif
        if (!picture) {
            state.SkipWithError("this build has no software renderer");
            return;
        }
        ScratchRun scratch;
        RunOptions& options = RunOptions::current();
        options = RunOptions{};
        options.headless = true;
        options.mute = true;
        options.level = level;
        options.character = kCharacterOfLevel[level];
        options.dataDir = scratch.dir() + "/data";
        options.script = (kSourceRoot / "tests/e2e" / ("level" + std::to_string(level) + "_script.zqs")).string();
        std::string error;
        auto session = AutomationSession::create(options, error);
        if (!session) {
            state.SkipWithError(error.c_str());
            return;
        }
        Director::instance().reset();
        FileUtils::shared().setAssetsRoot((kSourceRoot / "assets").string());
        AudioEngine::shared().setBackend(std::make_unique<AudioBackend>());
        GameClock::setFixedDate(2026, 12, 24);
        SettingsStore::shared().close();
        SettingsStore::shared().open(options.dataDir);
        Director::instance().setWaitForBackgroundWork(true);
        ui::FocusNavigator::install();
        CountingBackend backend(std::move(picture));
        backend.setDrawFrames(drawn);

        auto start = std::chrono::steady_clock::now();
        last = runWholeLevel(backend, *session);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);

        AudioEngine::shared().setBackend(nullptr);
        Random::forceSeed(std::nullopt);
        GameClock::clearFixed();
        if (last.code != 0) {
            state.SkipWithError("the level script did not pass");
            return;
        }
    }
    state.SetLabel("level " + std::to_string(level));
    state.counters["frames"] = double(last.frames);
    state.counters["drawn"] = double(last.drawn);
    state.counters["fps"] = seconds > 0 ? double(last.frames) / seconds : 0;
    state.counters["xRealTime"] = seconds > 0 ? double(last.frames) / double(FrameClock::kFramesPerSecond) / seconds : 0;
}
BENCHMARK(BM_WholeLevel)
    ->ArgNames({"level", "drawn"})
    ->ArgsProduct({benchmark::CreateDenseRange(1, 6, 1), {1, 0}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

} // namespace
