// One battle frame of each character at its heaviest: fire level 9, in rage, after 10 s (600
// frames) of firing, with no enemies. The measured frame is the whole engine step of the running
// battle scene: the fire pattern's timers, every bullet's flight, beams, side shots, homing
// bullets and their trails, the background and the HUD. Args: 1 ML, 2 PY, 3 KV, 4 DRN.
// Instruction counts per frame under callgrind (Callgrind_BattleFrame steps exactly 100 measured
// frames; divide what is collected by 100):
//   valgrind --tool=callgrind --toggle-collect='*measuredBattleFrame*' zqv_bench --benchmark_filter='Callgrind_BattleFrame/3'
#include "BenchKeep.h"
#include "app/GameFlags.h"
#include "app/GameScenes.h"
#include "app/LoadingScene.h"
#include "app/ResourceLists.h"
#include "audio/AudioEngine.h"
#include "base/Random.h"
#include "battle/MainScene.h"
#include "director/Director.h"
#include "enemies/EnemyRoster.h"
#include "enemies/projectiles/EnemyBulletKinds.h"
#include "files/FileUtils.h"
#include "player/MainRole_Armature.h"
#include "settings/SettingsStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int kFiringFrames = 600;

/// A settings store in a fresh directory, removed again at the end.
class ScratchSettings {
public:
    ScratchSettings() {
        char pattern[] = "/tmp/zqv-bench-XXXXXX";
        dir_ = mkdtemp(pattern);
        SettingsStore::shared().close();
        SettingsStore::shared().open(dir_);
    }
    ~ScratchSettings() {
        SettingsStore::shared().close();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

private:
    std::string dir_;
};

const char* const kNames[] = {"", "ML", "PY", "KV", "DRN"};

// Separate functions (see BenchKeep.h) so callgrind can collect the measured frames only.
ZQV_BENCH_KEEP void warmBattleFrame() {
    Director::instance().mainLoop();
}
ZQV_BENCH_KEEP void measuredBattleFrame() {
    Director::instance().mainLoop();
}

/// A fresh engine with the menus' resources and level `level`'s registered, silent, seeded.
void prepareBattle(int level) {
    Director::instance().reset();
    FileUtils::shared().setAssetsRoot((std::filesystem::path(__FILE__).parent_path().parent_path() / "assets").string());
    AudioEngine::shared().setBackend(nullptr);
    Random::forceSeed(20261223);
    static bool menusLoaded = false;
    if (!menusLoaded) {
        preloadMenuPasses();
        menusLoaded = true;
    }
    LoadingScene::registerPass(battleLoadingPass(level), false);
}

void BM_BattleFrame(benchmark::State& state) {
    const int character = int(state.range(0));
    Director& director = Director::instance();
    ScratchSettings scratch;
    prepareBattle(1);

    SettingsStore& settings = SettingsStore::shared();
    settings.setBool("isInit", true);
    settings.setBool("sound", false);
    settings.setInt("weiliLevel", 9);
    settings.setInt("life", 3);
    settings.setInt("diaolvLevel", 1000000); // rage outlasts the measurement
    settings.setInt("selectPassIndex", 1);
    settings.setInt("bearIndex", character);
    director.runWithScene(MainScene::scene());
    warmBattleFrame();
    MainScene* scene = mainS.get();
    if (!scene || !scene->mainRole) {
        state.SkipWithError("no battle");
        return;
    }
    // No level script: nothing but the character and what it fires.
    scene->unschedule(&MainScene::addEnemy);
    scene->mainRole->baoZou();
    for (int f = 0; f < kFiringFrames; ++f) warmBattleFrame();

    for (auto _ : state) measuredBattleFrame();

    state.SetLabel(kNames[character]);
    state.counters["bullets"] = double(scene->roleBulletList.size());
    state.counters["sideShots"] = double(scene->spinBulletList.size());
    state.counters["beams"] = double(scene->roleLaserList.size());
    state.counters["enemies"] = double(scene->enemyList.size());
    state.counters["firePeriod"] = scene->mainRole->firePeriod;
    director.reset();
    Random::forceSeed(std::nullopt);
    mainS = nullptr;
}
BENCHMARK(BM_BattleFrame)->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BattleFrame)->Name("Callgrind_BattleFrame")->DenseRange(1, 4)->Iterations(100)->Unit(benchmark::kMicrosecond);

// One frame of level 5 with 30 regular enemies attacking (every class in turn, each wandering in
// its band) and about 300 enemy projectiles in flight, no collisions: the enemies' clocks, bursts
// and wandering, every projectile's flight, shadows and animations. The filler projectiles drift
// slowly, so the count stays near 300 over the measured frames.
void BM_EnemyFrame(benchmark::State& state) {
    Director& director = Director::instance();
    ScratchSettings scratch;
    prepareBattle(5);
    SettingsStore& settings = SettingsStore::shared();
    settings.setBool("isInit", true);
    settings.setBool("sound", false);
    settings.setInt("selectPassIndex", 5);
    settings.setInt("bearIndex", 1);
    director.runWithScene(MainScene::scene());
    warmBattleFrame();
    MainScene* scene = mainS.get();
    if (!scene) {
        state.SkipWithError("no battle");
        return;
    }
    scene->unschedule(&MainScene::addEnemy);
    if (scene->mainRole) scene->mainRole->stopAttack();
    const std::vector<std::string> classes = EnemyRoster::names();
    for (int n = 0; n < 30; ++n) {
        Vec2 at{n % 3 == 0 ? 100.0f : n % 3 == 1 ? 240.0f : 380.0f, float(450 + (n / 3) * 30)};
        scene->spawnEnemy(classes[size_t(n) % classes.size()], &at);
    }
    for (int f = 0; f < 300; ++f) warmBattleFrame();
    for (int n = int(scene->enemyBulletList.size()); n < 300; ++n)
        EnemyBullet8::create(scene, {float(40 + (n * 37) % 400), float(300 + (n * 53) % 500)}, float(n % 7 - 3), -0.25f);
    state.counters["projectilesBefore"] = double(scene->enemyBulletList.size());

    for (auto _ : state) measuredBattleFrame();

    state.counters["enemies"] = double(scene->enemyList.size());
    state.counters["projectiles"] = double(scene->enemyBulletList.size() + scene->enemyLaserBulletList.size());
    director.reset();
    Random::forceSeed(std::nullopt);
    mainS = nullptr;
}
BENCHMARK(BM_EnemyFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);

} // namespace
