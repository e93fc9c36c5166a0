// Which backend and audio the desktop entry uses: a window over SDL when there is a display
// (headless with SDL's software renderer for screenshots otherwise when asked), else the plain
// headless backend of a build without SDL.
#include "platform/main/BackendChoice.h"

#include "base/Log.h"
#include "platform/headless/HeadlessBackend.h"

#ifdef ZQV_WEB
#include "platform/web/WebBackend.h"
#endif
#ifdef ZQV_HAVE_SDL
#include "platform/sdl/SdlAudioBackend.h"
#include "platform/sdl/SdlSurfaceRenderer.h"
#ifndef ZQV_WEB
#include "platform/sdl/SdlBackend.h"
#endif
#endif

#include <cstdlib>

namespace engine {

#ifdef ZQV_HAVE_SDL

std::unique_ptr<Backend> makeBackend(const RunOptions& options, std::string& error) {
    if (options.headless) {
        // Off-screen software drawing: needs no display and never starts SDL's video subsystem.
        std::unique_ptr<Renderer> offscreen = SdlSurfaceRenderer::create();
        auto backend = std::make_unique<HeadlessBackend>(std::move(offscreen));
        return backend;
    }
#ifdef ZQV_WEB
    return WebBackend::create(error);
#else
    auto present = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    if (!present("DISPLAY") && !present("WAYLAND_DISPLAY") && !present("SDL_VIDEODRIVER")) {
        error = "no display available; run `zqv --demo` for the headless demo";
        return nullptr;
    }
    SdlBackend::Settings settings;
    settings.windowScale = options.windowScale;
    settings.fullscreen = options.fullscreen;
    settings.scaling = options.scaling == "stretch"   ? WindowScaling::Stretch
                       : options.scaling == "integer" ? WindowScaling::Integer
                                                      : WindowScaling::Letterbox;
    return SdlBackend::create(settings, error);
#endif
}

std::unique_ptr<AudioBackend> makeAudioBackend(const RunOptions& options) {
    if (options.mute || options.headless) return std::make_unique<AudioBackend>();
    if (auto mixer = SdlAudioBackend::open(options.blips)) return mixer;
    return std::make_unique<AudioBackend>();
}

#else

std::unique_ptr<Backend> makeBackend(const RunOptions& options, std::string& error) {
    if (!options.headless) {
        error = "this build has no window backend; use --headless (or --demo)";
        return nullptr;
    }
    return std::make_unique<HeadlessBackend>();
}

std::unique_ptr<AudioBackend> makeAudioBackend(const RunOptions&) { return std::make_unique<AudioBackend>(); }

#endif

} // namespace engine
