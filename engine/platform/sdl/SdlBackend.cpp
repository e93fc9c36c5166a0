#include "platform/sdl/SdlBackend.h"

#include "base/Log.h"
#include "director/Director.h"
#include "platform/Application.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlSurfaceRenderer.h"

#include <pixman.h>

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Whether the machine has a graphics device at all. Without one an accelerated renderer could only
// be OpenGL on the CPU: slower than our compositor and tens of megabytes of libraries.
bool hasGpuDevice() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
    }
    return std::filesystem::exists("/dev/nvidia0", ec);
}

// Opens an accelerated renderer in a short-lived child process and reports why it is no GPU
// after all ("" when it is one). The child's OpenGL libraries and threads end with it.
std::string probeAcceleratedInChild() {
    int fds[2];
    if (pipe(fds) != 0) return "cannot probe the GPU (no pipe)";
    pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return "cannot probe the GPU (no process)";
    }
    if (child == 0) {
        close(fds[0]);
        std::string reason = "no display";
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            SDL_Window* w = SDL_CreateWindow("probe", 0, 0, 16, 16, SDL_WINDOW_HIDDEN);
            SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED) : nullptr;
            reason = r ? softwareReason(r) : std::string("no accelerated renderer: ") + SDL_GetError();
            if (reason.empty()) reason = "ok";
        }
        ssize_t written = write(fds[1], reason.data(), reason.size());
        _exit(written < 0 ? 1 : 0); // no exit handlers: they belong to the parent
    }
    close(fds[1]);
    std::string reason;
    pollfd p{fds[0], POLLIN, 0};
    const uint64_t until = SDL_GetTicks64() + 5000;
    char buffer[256];
    for (;;) {
        int left = int(std::max<int64_t>(0, int64_t(until) - int64_t(SDL_GetTicks64())));
        if (poll(&p, 1, left) <= 0) {
            kill(child, SIGKILL);
            reason = "the GPU probe did not answer";
            break;
        }
        ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        reason.append(buffer, size_t(n));
    }
    close(fds[0]);
    waitpid(child, nullptr, 0);
    if (reason.empty()) return "the GPU probe failed";
    return reason == "ok" ? "" : reason;
}

} // namespace

std::unique_ptr<SdlBackend> SdlBackend::create(const Settings& settings, std::string& error) {
    int software = settings.software;
    if (software < 0) {
        const char* force = std::getenv("ZQV_SOFTWARE_RENDER");
        if (force && *force) software = std::strcmp(force, "0") == 0 ? 0 : 1;
    }
    // Decided before this process touches OpenGL: a rejected context would leave its libraries
    // and threads here for good.
    std::string why = software == 1 ? "asked for" : "";
    if (software == -1) why = !hasGpuDevice() ? "no graphics device" : probeAcceleratedInChild();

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
    backend->scaling_ = settings.scaling;

    // Never larger than the screen's usable area (title bar included); by default as tall as
    // fits, in steps of 1/20 (both sides whole pixels at 3:5).
    SDL_Rect usable{};
    float scale = settings.windowScale;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > kDecorationAllowance && usable.w > 0) {
        float fits = float(std::max(std::min((usable.h - kDecorationAllowance) / 40, usable.w / 24), 1)) / 20.0f;
        if (scale <= 0)
            scale = std::max(fits, 0.25f);
        else if (scale > fits) {
            logInfo("--window-scale " + std::to_string(scale) + " does not fit the screen (" + std::to_string(usable.w) + "x" +
                    std::to_string(usable.h) + " usable): using " + std::to_string(fits));
            scale = fits;
        }
    } else if (scale <= 0) {
        scale = 1;
    }
    int width = int(std::lround(480 * scale)), height = int(std::lround(800 * scale));
    uint32_t flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    auto makeWindow = [&] {
        return SDL_CreateWindow("ZQV", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    };

    SDL_Renderer* renderer = nullptr;
    if (why.empty()) {
        backend->window_ = makeWindow();
        if (backend->window_)
            renderer = SDL_CreateRenderer(backend->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        // Forced (0): accelerated whatever it runs on; else the child's answer is checked again.
        if (renderer) why = software == -1 ? softwareReason(renderer) : "";
        else why = std::string("no accelerated renderer: ") + SDL_GetError();
        if (!why.empty()) {
            if (renderer) SDL_DestroyRenderer(renderer);
            renderer = nullptr;
            if (backend->window_) SDL_DestroyWindow(backend->window_);
            backend->window_ = nullptr;
        }
    }
    const bool isSoftware = !why.empty();
    if (isSoftware) {
        // The frame is drawn at the design size and scaled into the window's own framebuffer,
        // which must not go through OpenGL again.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        backend->window_ = makeWindow();
        std::unique_ptr<SdlSurfaceRenderer> frame = backend->window_ ? SdlSurfaceRenderer::create(480, 800) : nullptr;
        if (frame) {
            backend->frame_ = frame.get();
            backend->renderer_ = std::move(frame);
            backend->composed_ = true;
        }
    } else {
        backend->renderer_ = std::make_unique<SdlRenderer>(renderer, false);
    }
    if (!backend->window_ || !backend->renderer_) {
        error = std::string("cannot open the window (") + SDL_GetError() + "); run `zqv --demo` for the headless demo";
        backend->renderer_.reset();
        if (backend->window_) SDL_DestroyWindow(backend->window_);
        backend->window_ = nullptr;
        return nullptr; // the destructor gives the video subsystem back
    }

    std::string name = "software compositor";
    bool vsync = false;
    if (!isSoftware) {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer, &info);
        name = info.name ? info.name : "?";
        vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }
    SDL_DisplayMode mode{};
    int refresh =
        SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(backend->window_)), &mode) == 0 ? mode.refresh_rate : 0;
    backend->trustVsync_ = !isSoftware && vsync && refresh >= 59 && refresh <= 61;
    backend->view_ = std::make_unique<View>("ZQV");
    backend->view_->setScaling(settings.scaling);
    backend->syncFrameSize();
    backend->openControllers();
    logInfo("window " + std::to_string(width) + "x" + std::to_string(height) + ", renderer " + name +
            (isSoftware ? " (" + why + ")" : "") + ", " +
            (backend->trustVsync_ ? "paced by vsync" : "paced to 60 Hz by the clock"));
    return backend;
}

SdlBackend::~SdlBackend() {
    closeControllers();
    renderer_.reset();
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

View* SdlBackend::createView(const std::string& title) {
    SDL_SetWindowTitle(window_, title.c_str());
    setWindowIcon();
    view_ = std::make_unique<View>(title, view_->getFrameSize());
    if (!shown_) {
        SDL_ShowWindow(window_);
        shown_ = true;
    }
    syncFrameSize();
    return view_.get();
}

Renderer& SdlBackend::renderer() { return *renderer_; }

bool SdlBackend::isSoftwareRenderer() const { return renderer_->isSoftware(); }

uint32_t SdlBackend::windowId() const { return SDL_GetWindowID(window_); }

void SdlBackend::syncFrameSize() {
    int w = 0, h = 0;
    if (composed_) {
        SDL_GetWindowSize(window_, &w, &h);
        view_->setFrameSize({float(w), float(h)});
        return;
    }
    if (SDL_GetRendererOutputSize(renderer_->sdlRenderer(), &w, &h) != 0 || w <= 0 || h <= 0) return;
    view_->setFrameSize({float(w), float(h)});
    renderer_->setViewport(view_->viewport());
}

void SdlBackend::toggleFullscreen() {
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        logError(std::string("cannot switch fullscreen: ") + SDL_GetError());
        return;
    }
    syncFrameSize();
    redraw_ = true;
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
        if (background) app->applicationDidEnterBackground();
        else app->applicationWillEnterForeground();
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
    if (handleKeyOrPad(event)) return true;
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
            releaseHeldKeys();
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
            if (insideWindow(event.button.x, event.button.y)) director.touchEnded(windowToDesign(float(event.button.x), float(event.button.y)));
            else director.touchCancelled();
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
    // A design-size shot reads the frame as drawn; on the software path a window-size one reads the
    // window's picture, so it is taken after the frame is shown.
    const bool shoot = screenshotAsked_;
    if (shoot && !composed_) saveAskedScreenshot();
    if (composed_)
        presentSoftware();
    else
        SDL_RenderPresent(renderer_->sdlRenderer());
    if (shoot && composed_) saveAskedScreenshot();
    redraw_ = false;
    pace();
}

// One pass at the end: the design-size frame scaled (nearest pixel: whole multiples stay sharp,
// and it costs a copy) into the viewport of the window's framebuffer, black bars around it.
void SdlBackend::presentSoftware() {
    SDL_Surface* window = SDL_GetWindowSurface(window_);
    SDL_Surface* frame = frame_->surface();
    if (!window || !frame) return;
    Viewport v = View::placeDesign({float(window->w), float(window->h)}, {float(frame->w), float(frame->h)}, scaling_);
    if (v.width <= 0 || v.height <= 0) return;
    if (window->format->BytesPerPixel != 4 || window->format->Rmask != 0xFF0000 || window->format->Gmask != 0xFF00 ||
        window->format->Bmask != 0xFF) {
        // An unusual framebuffer: SDL's converting blit.
        SDL_FillRect(window, nullptr, SDL_MapRGB(window->format, 0, 0, 0));
        SDL_Rect dst{v.x, v.y, v.width, v.height};
        SDL_BlitScaled(frame, nullptr, window, &dst);
        SDL_UpdateWindowSurface(window_);
        return;
    }
    SDL_LockSurface(window);
    pixman_image_t* src =
        pixman_image_create_bits(PIXMAN_x8r8g8b8, frame->w, frame->h, static_cast<uint32_t*>(frame->pixels), frame->pitch);
    pixman_image_t* dst =
        pixman_image_create_bits(PIXMAN_x8r8g8b8, window->w, window->h, static_cast<uint32_t*>(window->pixels), window->pitch);
    if (src && dst) {
        if (v.width != frame->w || v.height != frame->h) {
            pixman_transform_t t;
            pixman_transform_init_scale(&t, pixman_double_to_fixed(double(frame->w) / v.width),
                                        pixman_double_to_fixed(double(frame->h) / v.height));
            pixman_image_set_transform(src, &t);
            pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
        }
        pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, v.x, v.y, v.width, v.height);
        pixman_color_t black{0, 0, 0, 0xFFFF};
        pixman_rectangle16_t bars[4] = {
            {0, 0, uint16_t(window->w), uint16_t(v.y)},
            {0, int16_t(v.y + v.height), uint16_t(window->w), uint16_t(window->h - v.y - v.height)},
            {0, int16_t(v.y), uint16_t(v.x), uint16_t(v.height)},
            {int16_t(v.x + v.width), int16_t(v.y), uint16_t(window->w - v.x - v.width), uint16_t(v.height)}};
        pixman_image_fill_rectangles(PIXMAN_OP_SRC, dst, &black, 4, bars);
    }
    if (src) pixman_image_unref(src);
    if (dst) pixman_image_unref(dst);
    SDL_UnlockSurface(window);
    SDL_UpdateWindowSurface(window_);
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
