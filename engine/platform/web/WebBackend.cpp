#include "platform/web/WebBackend.h"

#include "base/Log.h"
#include "director/Director.h"
#include "platform/AppRunner.h"
#include "platform/Application.h"
#include "platform/sdl/SdlKeys.h"
#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

constexpr double kStepMs = 1000.0 / 60.0;
// After a stall (a hidden tab, a long load) the game goes on from where it was instead of
// rushing through the missed steps.
constexpr int kMostStepsPerFrame = 4;

WebBackend* gRunning = nullptr;
std::function<std::string(const std::string&)> gPageQuery;

} // namespace

std::unique_ptr<WebBackend> WebBackend::create(std::string& error) {
    // Touches arrive as finger events only; SDL's mouse copies of them would count each twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start the canvas (") + SDL_GetError() + ")";
        return nullptr;
    }
    std::unique_ptr<WebBackend> backend(new WebBackend());
    // At the screen's own pixel density (480 x 800 page pixels, drawn sharp on a phone).
    backend->window_ = SDL_CreateWindow("ZQV", 0, 0, 480, 800, SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = backend->window_ ? SDL_CreateRenderer(backend->window_, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer) {
        error = std::string("no WebGL renderer (") + SDL_GetError() + ")";
        return nullptr;
    }
    backend->renderer_ = std::make_unique<SdlRenderer>(renderer, false);
    backend->view_ = std::make_unique<View>("ZQV");
    backend->syncFrameSize();
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    Size frame = backend->view_->getFrameSize();
    logInfo("canvas " + std::to_string(int(frame.width)) + "x" + std::to_string(int(frame.height)) + " pixels, renderer " +
            (info.name ? info.name : "?"));
    return backend;
}

WebBackend::~WebBackend() {
    renderer_.reset();
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

View* WebBackend::createView(const std::string& title) {
    SDL_SetWindowTitle(window_, title.c_str());
    view_ = std::make_unique<View>(title, view_->getFrameSize());
    syncFrameSize();
    return view_.get();
}

// The canvas's pixels (480 x 800 times the screen's pixel ratio; again after a zoom changed it).
void WebBackend::syncFrameSize() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_->sdlRenderer(), &w, &h) != 0 || w <= 0 || h <= 0) return;
    view_->setFrameSize({float(w), float(h)});
    renderer_->setViewport(view_->viewport());
    Director::instance().markFrameChanged();
}

Renderer& WebBackend::renderer() {
    return *renderer_;
}

void WebBackend::present() {
    SDL_RenderPresent(renderer_->sdlRenderer());
}

bool WebBackend::saveScreenshot(const std::string& path) {
    Director::instance().render(*renderer_);
    return renderer_->saveFramePng(path);
}

bool WebBackend::pumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handleEvent(event);
    return true; // a page is never closed from inside
}

// SDL's finger positions are fractions of the canvas as shown, however the page scales it.
Vec2 WebBackend::fingerToDesign(float x, float y) const {
    Size f = view_->getFrameSize();
    return view_->frameToDesign({x * f.width, y * f.height});
}

// The mouse's are in the window's 480 x 800 points.
Vec2 WebBackend::mouseToDesign(int x, int y) const {
    return fingerToDesign(std::clamp(float(x), 0.0f, 479.0f) / 480.0f, std::clamp(float(y), 0.0f, 799.0f) / 800.0f);
}

void WebBackend::handleEvent(const SDL_Event& event) {
    Director& director = Director::instance();
    switch (event.type) {
    case SDL_WINDOWEVENT:
        // The page's hidden and shown come through zqv_page_hidden at once (a hidden page gets no
        // frames, so SDL's copies of them would wait until it is shown again).
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_RESIZED) syncFrameSize();
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        KeyCode code = keyForSdlKey(event.key.keysym.sym);
        if (code == KeyCode::None) break;
        if (event.type == SDL_KEYDOWN && held_.insert(code).second) director.keyPressed(code);
        if (event.type == SDL_KEYUP && held_.erase(code)) director.keyReleased(code);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID && !fingerDown_ && !mouseDown_) {
            mouseDown_ = true;
            director.touchBegan(mouseToDesign(event.button.x, event.button.y));
        }
        break;
    case SDL_MOUSEMOTION:
        if (mouseDown_ && event.motion.which != SDL_TOUCH_MOUSEID)
            director.touchMoved(mouseToDesign(event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID && mouseDown_) {
            mouseDown_ = false;
            director.touchEnded(mouseToDesign(event.button.x, event.button.y));
        }
        break;
    case SDL_FINGERDOWN:
        if (!fingerDown_ && !mouseDown_) {
            fingerDown_ = true;
            finger_ = event.tfinger.fingerId;
            director.touchBegan(fingerToDesign(event.tfinger.x, event.tfinger.y));
        }
        break;
    case SDL_FINGERMOTION:
        if (fingerDown_ && event.tfinger.fingerId == finger_)
            director.touchMoved(fingerToDesign(event.tfinger.x, event.tfinger.y));
        break;
    case SDL_FINGERUP:
        if (fingerDown_ && event.tfinger.fingerId == finger_) {
            fingerDown_ = false;
            director.touchEnded(fingerToDesign(event.tfinger.x, event.tfinger.y));
        }
        break;
    default:
        break;
    }
}

void WebBackend::setBackground(bool background) {
    if (background == background_) return;
    background_ = background;
    if (background) {
        // Nothing steers on by itself while the page is away.
        if (fingerDown_ || mouseDown_) Director::instance().touchCancelled();
        fingerDown_ = mouseDown_ = false;
        for (KeyCode code : held_) Director::instance().keyReleased(code);
        held_.clear();
    }
    Director::instance().markFrameChanged();
    if (Application* app = Application::instance()) {
        if (background)
            app->applicationDidEnterBackground();
        else
            app->applicationWillEnterForeground();
    }
}

void WebBackend::pageHidden(bool hidden) {
    setBackground(hidden);
}

void WebBackend::pressBack() {
    Director::instance().keyPressed(KeyCode::Back);
    Director::instance().keyReleased(KeyCode::Back);
}

void WebBackend::setPageQuery(std::function<std::string(const std::string&)> query) {
    gPageQuery = std::move(query);
}

std::string WebBackend::answer(const std::string& what) {
    if (what == "perf" && gRunning) {
        WebBackend& b = *gRunning;
        const double now = emscripten_get_now();
        char text[200];
        std::snprintf(text, sizeof text, "{\"frames\":%ld,\"steps\":%ld,\"busyMs\":%.3f,\"worstMs\":%.3f,\"wallMs\":%.3f}",
                      b.perfFrames_, b.perfSteps_, b.perfBusyMs_, b.perfWorstMs_, b.perfSince_ > 0 ? now - b.perfSince_ : 0.0);
        b.perfFrames_ = b.perfSteps_ = 0;
        b.perfBusyMs_ = b.perfWorstMs_ = 0;
        b.perfSince_ = now;
        return text;
    }
    return gPageQuery ? gPageQuery(what) : "null";
}

void WebBackend::displayFrame() {
    const double now = emscripten_get_now();
    struct Measure {
        WebBackend& b;
        double start;
        ~Measure() {
            double ms = emscripten_get_now() - start;
            ++b.perfFrames_;
            b.perfBusyMs_ += ms;
            b.perfWorstMs_ = std::max(b.perfWorstMs_, ms);
        }
    } measure{*this, now};
    owed_ += lastTime_ > 0 ? now - lastTime_ : kStepMs;
    lastTime_ = now;
    // Half a step of slack: a 60 Hz display whose frames come a little early still steps once each.
    int steps = int((owed_ + kStepMs / 2) / kStepMs);
    if (steps > kMostStepsPerFrame) {
        steps = 1;
        owed_ = kStepMs;
    }
    for (int i = 0; i < steps; ++i) {
        drawThisStep_ = i == steps - 1;
        owed_ -= kStepMs;
        ++perfSteps_;
        if (!AppRunner::frame()) {
            emscripten_cancel_main_loop();
            AppRunner::end();
            gRunning = nullptr;
            logInfo("the game has ended");
            EM_ASM(if (Module.zqvOnEnded) Module.zqvOnEnded(););
            return;
        }
    }
}

void WebBackend::displayFrameThunk(void* self) {
    static_cast<WebBackend*>(self)->displayFrame();
}

void WebBackend::runInBrowser(std::unique_ptr<Application> app, std::unique_ptr<WebBackend> backend) {
    WebBackend* self = backend.release(); // lives as long as the page
    self->app_ = std::move(app);
    gRunning = self;
    if (!AppRunner::begin(*self->app_, *self)) {
        logError("the game could not start");
        AppRunner::end();
        return;
    }
    emscripten_set_main_loop_arg(&WebBackend::displayFrameThunk, self, 0, 0);
}

} // namespace engine

// Called by the page's script when the browser's back gesture is caught.
extern "C" EMSCRIPTEN_KEEPALIVE void zqv_back() {
    if (engine::gRunning) engine::gRunning->pressBack();
}

// Called by the page's script when the page is hidden (1) or shown again (0).
extern "C" EMSCRIPTEN_KEEPALIVE void zqv_page_hidden(int hidden) {
    if (engine::gRunning) engine::gRunning->pageHidden(hidden != 0);
}

// The page's questions to the game (WebBackend::answer); the text lives until the next question.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zqv_query(const char* what) {
    static std::string last;
    last = engine::WebBackend::answer(what ? what : "");
    return last.c_str();
}
