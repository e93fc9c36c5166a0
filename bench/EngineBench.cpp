// One engine frame of a busy scene against the same arithmetic as a flat loop.
//
// The scene: 2000 sprites, each running a move action, and 500 nodes each with a per-frame
// timer. The flat loop does the same position and counter updates over plain arrays, so the
// ratio shows what the scene graph, scheduler and action manager cost on top.
#include "BenchKeep.h"
#include "actions/MoveBy.h"
#include "cache/PlaceholderCatalog.h"
#include "director/Director.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace engine;

namespace {

// Separate functions (see BenchKeep.h) so callgrind can count the measured frames only:
// valgrind --tool=callgrind --toggle-collect='*measuredEngineFrame*' (or measuredFlatFrame).
ZQV_BENCH_KEEP void measuredEngineFrame() {
    Director::instance().mainLoop();
}

void BM_EngineFrame(benchmark::State& state) {
    const int kSprites = int(state.range(0)), kTimers = int(state.range(1));
    Director& director = Director::instance();
    director.reset();
    PlaceholderLook look;
    look.width = look.height = 32;
    PlaceholderCatalog::shared().add("bench_sprite.png", look);
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    director.mainLoop();
    for (int i = 0; i < kSprites; ++i) {
        Sprite* s = Sprite::create("bench_sprite.png");
        s->setPosition(float(i % 480), float(i % 800));
        scene->addChild(s);
        // Long enough never to finish while measured.
        s->runAction(MoveBy::create(1e6f, {1e6f, 5e5f}));
    }
    long counter = 0;
    for (int i = 0; i < kTimers; ++i) {
        Node* n = Node::create();
        scene->addChild(n);
        n->schedule([&counter](float) { ++counter; }, "tick");
    }
    director.mainLoop();
    for (auto _ : state) {
        measuredEngineFrame();
    }
    benchmark::DoNotOptimize(counter);
    state.counters["sprites"] = kSprites;
    state.counters["timers"] = kTimers;
    director.reset();
}
BENCHMARK(BM_EngineFrame)->Args({2000, 500})->Args({2000, 0})->Args({200, 0})->Args({0, 500})->Unit(benchmark::kMicrosecond);

struct FlatMove {
    float x, y, startX, startY, prevX, prevY, dx, dy;
    double elapsed, duration;
};

ZQV_BENCH_KEEP void measuredFlatFrame(const std::vector<void (*)(long&)>& timers, std::vector<FlatMove>& moves, long& counter) {
    for (auto& fn : timers) fn(counter);
    for (FlatMove& m : moves) {
        m.elapsed += 1.0 / 60.0;
        float t = float(m.elapsed / m.duration);
        m.startX += m.x - m.prevX;
        m.startY += m.y - m.prevY;
        m.x = m.prevX = m.startX + m.dx * t;
        m.y = m.prevY = m.startY + m.dy * t;
    }
}

// The same work without the engine: stacked moves (delta since the last step, plus the start
// and a linear offset) and one counter call per timer.
void BM_FlatFrame(benchmark::State& state) {
    const int kSprites = int(state.range(0)), kTimers = int(state.range(1));
    std::vector<FlatMove> moves(static_cast<size_t>(kSprites));
    for (int i = 0; i < kSprites; ++i) {
        float x = float(i % 480), y = float(i % 800);
        moves[size_t(i)] = {x, y, x, y, x, y, 1e6f, 5e5f, 0, 1e6};
    }
    long counter = 0;
    std::vector<void (*)(long&)> timers(static_cast<size_t>(kTimers), [](long& c) { ++c; });
    for (auto _ : state) {
        measuredFlatFrame(timers, moves, counter);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(counter);
    benchmark::DoNotOptimize(moves.data());
}
BENCHMARK(BM_FlatFrame)->Args({2000, 500})->Args({2000, 0})->Args({200, 0})->Args({0, 500})->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
