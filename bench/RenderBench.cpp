// Drawing a busy battle frame on the software renderer against the floor of a bare SDL loop.
//
// The busy frame: 500 sprites of 32 x 32 placeholder pictures, 70 % axis-aligned and 30 % spinning
// (3 degrees a frame), half of them at half opacity, at 480 x 800; the battle frame: 30
// armature-sized enemies and 300 small enemy bullets. Each is drawn through the engine (scene
// graph, SdlRenderer and its draw-path choice, with the compositor and with SDL's blitters alone)
// into an off-screen surface (the busy one also into a window under SDL's dummy video driver);
// beside it a bare loop issues the same pictures with plain SDL_RenderCopy, which is the cheapest
// SDL can do. Instruction counts per frame under callgrind
// (the Callgrind_* cases draw exactly 100 measured frames; divide what is collected by 100):
//   valgrind --tool=callgrind --toggle-collect='*measuredZqvFrame*' zqv_bench --benchmark_filter=Callgrind_Surface
//   valgrind --tool=callgrind --toggle-collect='*measuredBareFrame*' zqv_bench --benchmark_filter=Callgrind_Bare$
// (Callgrind_SurfaceSdlBlits: the same frame with SDL's blitters alone; Callgrind_BattleSurface,
// Callgrind_BattleSurfaceSdlBlits and Callgrind_BareBattle: the battle frame.)
// With ZQV_BENCH_WINDOW_SECONDS=N and a display, BM_WindowCpu runs the real paced window for N
// seconds and reports the share of one core used (the `cpu_percent` counter).
#include "BenchKeep.h"
// Report each frame as a ratio to BM_BareSdlFrame of the same run (the machine is shared).
#include "cache/PlaceholderCatalog.h"
#include "director/Director.h"
#include "platform/View.h"
#include "platform/sdl/PlaceholderRasterizer.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlSurfaceRenderer.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int kWarmFrames = 130; // every spinning sprite has turned a full circle once

struct Layout {
    float x, y, angle;
    int kind;
    bool spinning, faint;
};

// A frame to draw: the pictures and the sprites showing them.
struct FrameShape {
    std::string name;
    std::vector<PlaceholderLook> looks;
    std::vector<Layout> sprites;
    std::string picture(int kind) const { return "bench_" + name + std::to_string(kind) + ".png"; }
};

PlaceholderLook look(PlaceholderLook::Shape shape, int side, int kind) {
    PlaceholderLook s;
    s.width = s.height = side;
    s.shape = shape;
    s.fill = {uint8_t(60 + kind * 25), uint8_t(220 - kind * 20), uint8_t(90 + kind * 15), 255};
    s.border = {250, 250, 250, 255};
    return s;
}

// 500 sprites of 32 x 32, 70 % axis-aligned and 30 % spinning, half of them at half opacity.
const FrameShape& busyFrame() {
    static const FrameShape f = [] {
        using Shape = PlaceholderLook::Shape;
        FrameShape out{"busy", {}, {}};
        const Shape shapes[] = {Shape::Rect, Shape::Rounded,  Shape::Circle, Shape::Diamond,
                                Shape::Ring, Shape::Triangle, Shape::Star,   Shape::Arrow};
        for (int k = 0; k < 8; ++k) out.looks.push_back(look(shapes[k], 32, k));
        std::mt19937 rng(20261223);
        std::uniform_real_distribution<float> ux(16, 464), uy(16, 784), ua(0, 360);
        for (int i = 0; i < 500; ++i) out.sprites.push_back({ux(rng), uy(rng), ua(rng), i % 8, i % 10 < 3, i % 2 == 1});
        return out;
    }();
    return f;
}

// A battle's shape with enemies: 30 armature-sized enemies (96 x 96, a third flashing faded)
// and 300 small enemy bullets (12 x 12, a third of them spinning diamonds).
const FrameShape& battleFrame() {
    static const FrameShape f = [] {
        using Shape = PlaceholderLook::Shape;
        FrameShape out{"battle", {}, {}};
        out.looks = {look(Shape::Rounded, 96, 0), look(Shape::Star, 96, 1),    look(Shape::Circle, 96, 2),
                     look(Shape::Circle, 12, 3),  look(Shape::Diamond, 12, 4), look(Shape::Ring, 12, 5)};
        std::mt19937 rng(20261224);
        std::uniform_real_distribution<float> ux(48, 432), uy(300, 752), bx(6, 474), by(6, 794), ua(0, 360);
        for (int i = 0; i < 30; ++i) out.sprites.push_back({ux(rng), uy(rng), 0, i % 3, false, i % 3 == 0});
        for (int i = 0; i < 300; ++i) out.sprites.push_back({bx(rng), by(rng), ua(rng), 3 + i % 3, i % 3 == 1, false});
        return out;
    }();
    return f;
}

// The scene, run by the director; the spinning sprites are returned for stepping.
std::vector<Sprite*> buildScene(const FrameShape& shape) {
    Director& director = Director::instance();
    director.reset();
    for (size_t k = 0; k < shape.looks.size(); ++k) PlaceholderCatalog::shared().add(shape.picture(int(k)), shape.looks[k]);
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    director.mainLoop();
    std::vector<Sprite*> spinning;
    for (const Layout& l : shape.sprites) {
        Sprite* s = Sprite::create(shape.picture(l.kind));
        s->setPosition(l.x, l.y);
        if (l.faint) s->setOpacity(128);
        if (l.spinning) {
            s->setRotation(l.angle);
            spinning.push_back(s);
        }
        scene->addChild(s);
    }
    director.mainLoop();
    return spinning;
}

void spin(const std::vector<Sprite*>& spinning) {
    for (Sprite* s : spinning) s->setRotation(s->getRotation() + 3.0f > 360.0f ? s->getRotation() - 357.0f : s->getRotation() + 3.0f);
}

inline void drawZqv(Renderer& renderer, SDL_Renderer* sdl) {
    Director::instance().render(renderer);
    SDL_RenderPresent(sdl);
}

// Separate functions (see BenchKeep.h) so callgrind can collect the measured frames only.
ZQV_BENCH_KEEP void warmZqvFrame(Renderer& renderer, SDL_Renderer* sdl) { drawZqv(renderer, sdl); }
ZQV_BENCH_KEEP void measuredZqvFrame(Renderer& renderer, SDL_Renderer* sdl) { drawZqv(renderer, sdl); }

void runZqv(benchmark::State& state, SdlRenderer& renderer, const FrameShape& shape = busyFrame()) {
    std::vector<Sprite*> spinning = buildScene(shape);
    for (int i = 0; i < kWarmFrames; ++i) {
        spin(spinning);
        warmZqvFrame(renderer, renderer.sdlRenderer());
    }
    for (auto _ : state) {
        state.PauseTiming();
        spin(spinning);
        state.ResumeTiming();
        measuredZqvFrame(renderer, renderer.sdlRenderer());
    }
    const auto& paths = renderer.pathCounts();
    state.counters["copies"] = paths.copies;
    state.counters["prepared"] = paths.variants;
    state.counters["sdl_rotated"] = paths.rotated;
    state.counters["geometry"] = paths.geometry;
    state.counters["cache_MB"] = double(renderer.variantCacheBytes()) / (1 << 20);
    Director::instance().reset();
}

// Into an off-screen frame, through the compositor, or (`sdlBlits`) with SDL's blitters alone as
// before the compositor.
void surfaceFrame(benchmark::State& state, const FrameShape& shape, bool sdlBlits) {
    auto renderer = SdlSurfaceRenderer::create(480, 800);
    renderer->setCompositing(!sdlBlits);
    runZqv(state, *renderer, shape);
}
void BM_BusyFrame_Surface(benchmark::State& state) {
    surfaceFrame(state, busyFrame(), false);
}
void BM_BusyFrame_SurfaceSdlBlits(benchmark::State& state) {
    surfaceFrame(state, busyFrame(), true);
}
void BM_BattleFrame_Surface(benchmark::State& state) {
    surfaceFrame(state, battleFrame(), false);
}
void BM_BattleFrame_SurfaceSdlBlits(benchmark::State& state) {
    surfaceFrame(state, battleFrame(), true);
}
BENCHMARK(BM_BusyFrame_Surface)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusyFrame_SurfaceSdlBlits)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattleFrame_Surface)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattleFrame_SurfaceSdlBlits)->Unit(benchmark::kMillisecond);
// Exactly 100 measured frames, for instruction counts under callgrind.
BENCHMARK(BM_BusyFrame_Surface)->Name("Callgrind_Surface")->Iterations(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusyFrame_SurfaceSdlBlits)->Name("Callgrind_SurfaceSdlBlits")->Iterations(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattleFrame_Surface)->Name("Callgrind_BattleSurface")->Iterations(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattleFrame_SurfaceSdlBlits)->Name("Callgrind_BattleSurfaceSdlBlits")->Iterations(100)->Unit(benchmark::kMillisecond);

void BM_BusyFrame_DummyWindow(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string error;
    SdlBackend::Settings settings;
    settings.windowScale = 1;
    settings.software = 1;
    auto backend = SdlBackend::create(settings, error);
    unsetenv("SDL_VIDEODRIVER");
    if (!backend) {
        state.SkipWithError(error.c_str());
        return;
    }
    backend->createView("ZQV");
    runZqv(state, static_cast<SdlRenderer&>(backend->renderer()));
}
BENCHMARK(BM_BusyFrame_DummyWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusyFrame_DummyWindow)->Name("Callgrind_DummyWindow")->Iterations(100)->Unit(benchmark::kMillisecond);

// The floor: the same pictures, positions and opacities, each one plain SDL_RenderCopy.
struct Bare {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::vector<SDL_Texture*> textures;
    const FrameShape* shape = &busyFrame();
};

ZQV_BENCH_KEEP void measuredBareFrame(Bare& bare) {
    SDL_SetRenderDrawColor(bare.renderer, 0, 0, 0, 255);
    SDL_RenderClear(bare.renderer);
    for (const Layout& l : bare.shape->sprites) {
        SDL_Texture* t = bare.textures[size_t(l.kind)];
        SDL_SetTextureAlphaMod(t, l.faint ? 128 : 255);
        const int side = bare.shape->looks[size_t(l.kind)].width;
        SDL_Rect dst{int(l.x) - side / 2, 800 - int(l.y) - side / 2, side, side};
        SDL_RenderCopy(bare.renderer, t, nullptr, &dst);
    }
    SDL_RenderPresent(bare.renderer);
}

void runBare(benchmark::State& state, Bare& bare) {
    for (const PlaceholderLook& picture : bare.shape->looks) {
        PixelImage img = PlaceholderRasterizer::rasterize(picture);
        const int side = picture.width;
        SDL_Texture* t = SDL_CreateTexture(bare.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, side, side);
        std::vector<uint8_t> argb(size_t(side) * size_t(side) * 4);
        SDL_ConvertPixels(side, side, SDL_PIXELFORMAT_RGBA32, img.data(), side * 4, SDL_PIXELFORMAT_ARGB8888, argb.data(),
                          side * 4);
        SDL_UpdateTexture(t, nullptr, argb.data(), side * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        bare.textures.push_back(t);
    }
    for (auto _ : state) measuredBareFrame(bare);
    SDL_DestroyRenderer(bare.renderer);
}

void bareFrame(benchmark::State& state, const FrameShape& shape) {
    Bare bare;
    bare.shape = &shape;
    bare.surface = SDL_CreateRGBSurfaceWithFormat(0, 480, 800, 32, SDL_PIXELFORMAT_RGB888);
    bare.renderer = SDL_CreateSoftwareRenderer(bare.surface);
    runBare(state, bare);
    SDL_FreeSurface(bare.surface);
}
void BM_BareSdlFrame(benchmark::State& state) {
    bareFrame(state, busyFrame());
}
void BM_BareSdlBattleFrame(benchmark::State& state) {
    bareFrame(state, battleFrame());
}
BENCHMARK(BM_BareSdlFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSdlBattleFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSdlBattleFrame)->Name("Callgrind_BareBattle")->Iterations(100)->Unit(benchmark::kMillisecond);

// The same floor in a window of SDL's dummy video driver (its framebuffer has no alpha channel).
void BM_BareSdlFrame_DummyWindow(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    unsetenv("SDL_VIDEODRIVER");
    SDL_Window* window = ok ? SDL_CreateWindow("bare", 0, 0, 480, 800, 0) : nullptr;
    Bare bare;
    bare.renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!bare.renderer) {
        state.SkipWithError(SDL_GetError());
    } else {
        runBare(state, bare);
    }
    if (window) SDL_DestroyWindow(window);
    if (ok) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_BareSdlFrame_DummyWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSdlFrame_DummyWindow)->Name("Callgrind_BareWindow")->Iterations(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSdlFrame)->Name("Callgrind_Bare")->Iterations(100)->Unit(benchmark::kMillisecond);

// The real window, paced at 60 Hz, with the busy scene stepping: share of one core.
void BM_WindowCpu(benchmark::State& state) {
    const char* seconds = std::getenv("ZQV_BENCH_WINDOW_SECONDS");
    if (!seconds || !std::getenv("DISPLAY")) {
        state.SkipWithError("set ZQV_BENCH_WINDOW_SECONDS=N and DISPLAY to measure the real window");
        return;
    }
    std::string error;
    SdlBackend::Settings settings;
    settings.windowScale = std::getenv("ZQV_BENCH_WINDOW_SCALE") ? std::strtof(std::getenv("ZQV_BENCH_WINDOW_SCALE"), nullptr) : 1;
    auto backend = SdlBackend::create(settings, error);
    if (!backend) {
        state.SkipWithError(error.c_str());
        return;
    }
    backend->createView("ZQV");
    if (const char* mb = std::getenv("ZQV_BENCH_CACHE_MB")) {
        static_cast<SdlRenderer&>(backend->renderer()).setVariantCacheLimit(size_t(std::atoi(mb)) << 20);
    }
    std::vector<Sprite*> spinning = buildScene(busyFrame());
    const double limit = std::strtod(seconds, nullptr);
    auto cpu = [] {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
    };
    long frames = 0;
    double cpu0 = 0, wall = 0;
    for (auto _ : state) {
        // The first three seconds settle caches (every spinning sprite turns a full circle in two)
        // and the window; they are not measured.
        auto start = std::chrono::steady_clock::now();
        bool measuring = false;
        std::chrono::steady_clock::time_point t0;
        while (backend->pumpEvents()) {
            Director::instance().mainLoop();
            spin(spinning);
            Director::instance().render(backend->renderer());
            backend->present();
            auto now = std::chrono::steady_clock::now();
            if (!measuring && now - start > std::chrono::seconds(3)) {
                measuring = true;
                t0 = now;
                cpu0 = cpu();
                frames = 0;
            }
            if (measuring) ++frames;
            if (measuring && std::chrono::duration<double>(now - t0).count() >= limit) {
                wall = std::chrono::duration<double>(now - t0).count();
                break;
            }
        }
    }
    state.counters["cpu_percent"] = wall > 0 ? 100.0 * (cpu() - cpu0) / wall : 0;
    state.counters["fps"] = wall > 0 ? double(frames) / wall : 0;
    state.counters["software"] = backend->isSoftwareRenderer() ? 1 : 0;
    state.counters["cache_MB"] = double(static_cast<SdlRenderer&>(backend->renderer()).variantCacheBytes()) / (1 << 20);
    Director::instance().reset();
}
BENCHMARK(BM_WindowCpu)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
