#include "platform/sdl/SdlBackend.h"

#include "base/Log.h"
#include "director/Director.h"
#include "platform/Application.h"
#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace engine {
namespace {

constexpr int kDecorationAllowance = 40; // pixels kept free for the title bar when sizing the window

// Why the accelerated renderer is no GPU after all, or "" when it is one.
std::string softwareReason(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0) return "no renderer information";
    std::string name = info.name ? info.name : "";
    if (name == "software") return "SDL picked its software renderer";
    if (name.rfind("opengl", 0) == 0) {
        using GetString = const unsigned char* (*)(unsigned int);
        void* address = SDL_GL_GetProcAddress("glGetString");
        GetString getString = nullptr;
        std::memcpy(&getString, &address, sizeof getString);
        const unsigned char* text = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
        std::string gl = text ? reinterpret_cast<const char*>(text) : "";
        std::string lower = gl;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "software rasterizer"}) {
            if (lower.find(cpu) != std::string::npos) return "OpenGL runs on the CPU (" + gl + ")";
        }
    }
    return "";
}

} // namespace

std::unique_ptr<SdlBackend> SdlBackend::create(const Settings& settings, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display available (") + SDL_GetError() + "); run `zqv --demo` for the headless demo";
        return nullptr;
    }
    // When the display cannot be reached SDL falls back to a driver that shows nothing; that is
    // no display for us unless it was asked for (tests use the dummy driver on purpose).
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) && !(asked && *asked)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = "no display available; run `zqv --demo` for the headless demo";
        return nullptr;
    }
    std::unique_ptr<SdlBackend> backend(new SdlBackend());

    float scale = settings.windowScale;
    if (scale <= 0) {
        // As tall as fits: the largest multiple of 1/20 (so both sides stay whole pixels at 3:5).
        SDL_Rect usable{};
        scale = 1;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
            int k = std::min((usable.h - kDecorationAllowance) / 40, usable.w / 24);
            scale = float(std::max(k, 5)) / 20.0f;
        }
    }
    int width = int(std::lround(480 * scale)), height = int(std::lround(800 * scale));
    uint32_t flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    auto makeWindow = [&] {
        return SDL_CreateWindow("ZQV", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    };

    int software = settings.software;
    if (software < 0) {
        const char* force = std::getenv("ZQV_SOFTWARE_RENDER");
        if (force && *force) software = std::strcmp(force, "0") == 0 ? 0 : 1;
    }
    SDL_Renderer* renderer = nullptr;
    std::string why = software == 1 ? "asked for" : "";
    if (software != 1) {
        backend->window_ = makeWindow();
        if (backend->window_)
            renderer = SDL_CreateRenderer(backend->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (renderer && software == -1)
            why = softwareReason(renderer);
        else if (!renderer)
            why = std::string("no accelerated renderer: ") + SDL_GetError();
        if (!why.empty()) {
            // The software renderer must present straight to the window's framebuffer, not
            // through GL again, so the window is made anew with that hint set.
            if (renderer) SDL_DestroyRenderer(renderer);
            renderer = nullptr;
            if (backend->window_) SDL_DestroyWindow(backend->window_);
            backend->window_ = nullptr;
        }
    }
    bool isSoftware = !why.empty();
    if (isSoftware) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        backend->window_ = makeWindow();
        if (backend->window_) renderer = SDL_CreateRenderer(backend->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!backend->window_ || !renderer) {
        error = std::string("cannot open the window (") + SDL_GetError() + "); run `zqv --demo` for the headless demo";
        if (backend->window_) SDL_DestroyWindow(backend->window_);
        backend->window_ = nullptr;
        return nullptr; // the destructor gives the video subsystem back
    }
    backend->renderer_ = std::make_unique<SdlRenderer>(renderer, isSoftware);

    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    SDL_DisplayMode mode{};
    int refresh =
        SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(backend->window_)), &mode) == 0 ? mode.refresh_rate : 0;
    bool vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    backend->trustVsync_ = !isSoftware && vsync && refresh >= 59 && refresh <= 61;
    backend->view_ = std::make_unique<View>("ZQV");
    backend->syncFrameSize();
    logInfo("window " + std::to_string(width) + "x" + std::to_string(height) + ", renderer " + (info.name ? info.name : "?") +
            (isSoftware ? " (software: " + why + ")" : "") + ", " +
            (backend->trustVsync_ ? "paced by vsync" : "paced to 60 Hz by the clock"));
    return backend;
}

SdlBackend::~SdlBackend() {
    renderer_.reset();
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

View* SdlBackend::createView(const std::string& title) {
    SDL_SetWindowTitle(window_, title.c_str());
    view_ = std::make_unique<View>(title, view_->getFrameSize());
    if (!shown_) {
        SDL_ShowWindow(window_);
        shown_ = true;
    }
    syncFrameSize();
    return view_.get();
}

Renderer& SdlBackend::renderer() {
    return *renderer_;
}

bool SdlBackend::isSoftwareRenderer() const {
    return renderer_->isSoftware();
}

uint32_t SdlBackend::windowId() const {
    return SDL_GetWindowID(window_);
}

void SdlBackend::syncFrameSize() {
    renderer_->updateOutputSize();
    view_->setFrameSize({float(renderer_->outputWidth()), float(renderer_->outputHeight())});
}

// Window coordinates (what mouse events carry) to drawable pixels, then to design points.
Vec2 SdlBackend::windowToDesign(float x, float y) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    Size frame = view_->getFrameSize();
    float px = ww > 0 ? x * frame.width / float(ww) : x;
    float py = wh > 0 ? y * frame.height / float(wh) : y;
    return view_->frameToDesign({px, py});
}

bool SdlBackend::insideWindow(int x, int y) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    return x >= 0 && y >= 0 && x < ww && y < wh;
}

void SdlBackend::setBackground(bool background) {
    if (background == background_) return;
    background_ = background;
    Director::instance().markFrameChanged();
    if (Application* app = Application::instance()) {
        if (background)
            app->applicationDidEnterBackground();
        else
            app->applicationWillEnterForeground();
    }
}

bool SdlBackend::pumpEvents() {
    SDL_Event event;
    bool running = true;
    while (SDL_PollEvent(&event)) {
        if (!handleEvent(event)) running = false;
    }
    return running;
}

bool SdlBackend::handleEvent(const SDL_Event& event) {
    Director& director = Director::instance();
    auto keyCode = [](SDL_Keycode key) {
        switch (key) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
            return KeyCode::Back;
        case SDLK_MENU:
            return KeyCode::Menu;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Enter;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_F12:
            return KeyCode::F12;
        default:
            return KeyCode::None;
        }
    };
    switch (event.type) {
    case SDL_QUIT:
        return false;
    case SDL_WINDOWEVENT:
        if (event.window.windowID != windowId()) break;
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            syncFrameSize();
            redraw_ = true;
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
            redraw_ = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (mouseDown_) {
                mouseDown_ = false;
                SDL_CaptureMouse(SDL_FALSE);
                director.touchCancelled();
            }
            setBackground(true);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            setBackground(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            setBackground(false);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            return false;
        default:
            break;
        }
        break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
        setBackground(true);
        break;
    case SDL_APP_WILLENTERFOREGROUND:
    case SDL_APP_DIDENTERFOREGROUND:
        setBackground(false);
        break;
    case SDL_MOUSEBUTTONDOWN:
        // Touches arrive as finger events; SDL's mouse copies of them are ignored.
        if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID && !fingerDown_ && !mouseDown_) {
            mouseDown_ = true;
            SDL_CaptureMouse(SDL_TRUE);
            director.touchBegan(windowToDesign(float(event.button.x), float(event.button.y)));
        }
        break;
    case SDL_MOUSEMOTION:
        if (mouseDown_ && event.motion.which != SDL_TOUCH_MOUSEID) {
            int ww = 0, wh = 0;
            SDL_GetWindowSize(window_, &ww, &wh);
            float x = std::clamp(float(event.motion.x), 0.0f, float(std::max(0, ww - 1)));
            float y = std::clamp(float(event.motion.y), 0.0f, float(std::max(0, wh - 1)));
            director.touchMoved(windowToDesign(x, y));
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID && mouseDown_) {
            mouseDown_ = false;
            SDL_CaptureMouse(SDL_FALSE);
            // Released outside the window: the finger left the screen sideways.
            if (insideWindow(event.button.x, event.button.y))
                director.touchEnded(windowToDesign(float(event.button.x), float(event.button.y)));
            else
                director.touchCancelled();
        }
        break;
    case SDL_FINGERDOWN:
        if (!fingerDown_ && !mouseDown_) {
            fingerDown_ = true;
            finger_ = event.tfinger.fingerId;
            Size f = view_->getFrameSize();
            director.touchBegan(view_->frameToDesign({event.tfinger.x * f.width, event.tfinger.y * f.height}));
        }
        break;
    case SDL_FINGERMOTION:
        if (fingerDown_ && event.tfinger.fingerId == finger_) {
            Size f = view_->getFrameSize();
            director.touchMoved(view_->frameToDesign({event.tfinger.x * f.width, event.tfinger.y * f.height}));
        }
        break;
    case SDL_FINGERUP:
        if (fingerDown_ && event.tfinger.fingerId == finger_) {
            fingerDown_ = false;
            Size f = view_->getFrameSize();
            director.touchEnded(view_->frameToDesign({event.tfinger.x * f.width, event.tfinger.y * f.height}));
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (event.key.repeat) break;
        KeyCode code = keyCode(event.key.keysym.sym);
        if (code == KeyCode::F12 && event.type == SDL_KEYDOWN) screenshotAsked_ = true;
        if (code == KeyCode::None) break;
        if (event.type == SDL_KEYDOWN)
            director.keyPressed(code);
        else
            director.keyReleased(code);
        break;
    }
    default:
        break;
    }
    return true;
}

void SdlBackend::present() {
    if (!shown_) {
        SDL_ShowWindow(window_);
        shown_ = true;
    }
    if (screenshotAsked_) {
        screenshotAsked_ = false;
        std::string path = "zqv-screenshot-" + std::to_string(Director::instance().getFrameCount()) + ".png";
        if (renderer_->saveFramePng(path)) {
            std::error_code ec;
            auto absolute = std::filesystem::absolute(path, ec);
            lastShot_ = ec ? path : absolute.string();
            logInfo("screenshot saved: " + lastShot_);
        }
    }
    SDL_RenderPresent(renderer_->sdlRenderer());
    redraw_ = false;
    pace();
}

// One frame per 1/60 s. With vsync on a ~60 Hz display the present already waited; otherwise
// (software renderer, other refresh rates, a minimised window whose present returns at once)
// sleep until this frame's deadline. A frame more than one period late restarts the schedule
// rather than rushing to catch up: the logic step never changes, only the wall clock slips.
void SdlBackend::pace() {
    const uint64_t freq = SDL_GetPerformanceFrequency();
    const uint64_t period = freq / 60;
    uint64_t now = SDL_GetPerformanceCounter();
    if (trustVsync_ && lastPresent_ != 0 && now - lastPresent_ >= period / 2) {
        lastPresent_ = deadline_ = now;
        return;
    }
    uint64_t target = deadline_ + period;
    if (deadline_ == 0 || now >= target + period) {
        deadline_ = now;
    } else {
        if (now < target) SDL_Delay(uint32_t((target - now) * 1000 / freq));
        deadline_ = target;
    }
    lastPresent_ = SDL_GetPerformanceCounter();
}

bool SdlBackend::saveScreenshot(const std::string& path) {
    Director::instance().render(*renderer_);
    return renderer_->saveFramePng(path);
}

} // namespace engine
