// The floor for the window benchmark (tools/bench_window.sh): a bare SDL program with nothing of
// the game in it. A 480 x 800 window on SDL's software renderer, 500 alpha-blended 32 x 32 plain
// copies a frame (drifting down), paced to 60 Hz by the clock as
// the game paces itself without vsync. Runs for the seconds given (default 30), then quits.
#include <SDL.h>

#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 30.0;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        SDL_Log("no display: %s", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 480, 800, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!renderer) {
        SDL_Log("no renderer: %s", SDL_GetError());
        return 1;
    }
    // Eight round pictures with a soft edge, so every copy really blends.
    std::vector<SDL_Texture*> pictures;
    for (int k = 0; k < 8; ++k) {
        std::vector<Uint32> px(32 * 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                int dx = x - 16, dy = y - 16, d = dx * dx + dy * dy;
                Uint32 a = d < 196 ? 255 : d < 256 ? 128 : 0;
                px[size_t(y * 32 + x)] = a << 24 | Uint32(60 + k * 25) << 16 | Uint32(220 - k * 20) << 8 | Uint32(90 + k * 15);
            }
        SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 32, 32);
        SDL_UpdateTexture(t, nullptr, px.data(), 32 * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        pictures.push_back(t);
    }
    struct Sprite {
        int x, y, kind;
    };
    std::vector<Sprite> sprites;
    Uint32 seed = 20261223;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int i = 0; i < 500; ++i) sprites.push_back({int(next() % 448), int(next() % 768), i % 8});

    const Uint64 freq = SDL_GetPerformanceFrequency(), period = freq / 60, start = SDL_GetPerformanceCounter();
    Uint64 deadline = start;
    bool running = true;
    while (running && double(SDL_GetPerformanceCounter() - start) / double(freq) < seconds) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) running = false;
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (Sprite& s : sprites) {
            s.y = (s.y + 1) % 768;
            SDL_Rect dst{s.x, s.y, 32, 32};
            SDL_RenderCopy(renderer, pictures[size_t(s.kind)], nullptr, &dst);
        }
        SDL_RenderPresent(renderer);
        deadline += period;
        Uint64 now = SDL_GetPerformanceCounter();
        if (now < deadline)
            SDL_Delay(Uint32((deadline - now) * 1000 / freq));
        else
            deadline = now;
    }
    SDL_Quit();
    return 0;
}
