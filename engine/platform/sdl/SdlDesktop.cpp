// SdlBackend: keys, game controllers, F12 screenshots and the window icon.
//
// Keys and pad buttons reach the director as key codes (KeyCode.h): the director records them
// raw and hands listeners what they mean (F3 to F6 go to the developer overlay instead). WASD
// arrive as the arrows. A game controller's left stick arrives as its d-pad: a direction is
// pressed when the stick leaves the dead zone that way and released when it comes back, with a
// little hysteresis so a stick resting on the edge does not chatter. Held keys and directions
// are let go when the window loses focus, so nothing steers on by itself.
#include "base/Log.h"
#include "director/Director.h"
#include "files/FileUtils.h"
#include "platform/RunOptions.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlKeys.h"
#include "platform/sdl/SdlRenderer.h"
#include "settings/SettingsStore.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>

namespace engine {
namespace {

constexpr int kStickPress = 12000;  // of 32767: the stick leaves the dead zone
constexpr int kStickRelease = 8000; // back inside it

KeyCode padButtonFor(uint8_t button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return KeyCode::PadA;
    case SDL_CONTROLLER_BUTTON_B:
        return KeyCode::PadB;
    case SDL_CONTROLLER_BUTTON_X:
        return KeyCode::PadX;
    case SDL_CONTROLLER_BUTTON_Y:
        return KeyCode::PadY;
    case SDL_CONTROLLER_BUTTON_START:
        return KeyCode::PadStart;
    case SDL_CONTROLLER_BUTTON_BACK:
        return KeyCode::PadSelect;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return KeyCode::PadLeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return KeyCode::PadRightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return KeyCode::PadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return KeyCode::PadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return KeyCode::PadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return KeyCode::PadRight;
    default:
        return KeyCode::None;
    }
}

// The data directory's "screenshots" folder, made when missing; "" with a message when it cannot be.
std::string screenshotFolder() {
    const std::string& chosen = RunOptions::current().dataDir;
    std::filesystem::path dir =
        std::filesystem::path(chosen.empty() ? SettingsStore::defaultDataDirectory() : chosen) / "screenshots";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        logError("screenshot: cannot make the folder " + dir.string() + " (" + ec.message() + ")");
        return "";
    }
    return dir.string();
}

} // namespace

void SdlBackend::openControllers() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        logDebug(std::string("no game controller support (") + SDL_GetError() + ")");
        return;
    }
    controllersOpen_ = true;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) openController(i);
}

void SdlBackend::closeControllers() {
    for (auto& [id, controller] : controllers_) SDL_GameControllerClose(static_cast<SDL_GameController*>(controller));
    controllers_.clear();
    if (controllersOpen_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    controllersOpen_ = false;
}

void SdlBackend::openController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return;
    int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (controllers_.count(id)) {
        SDL_GameControllerClose(controller);
        return;
    }
    controllers_[id] = controller;
    const char* name = SDL_GameControllerName(controller);
    logInfo(std::string("game controller: ") + (name ? name : "unnamed"));
}

// A key or a pad direction goes down: pressed once however many sources hold it.
void SdlBackend::hold(KeyCode code, int source) {
    Director& director = Director::instance();
    int& sources = held_[code];
    if (sources & source) return;
    bool wasDown = sources != 0;
    sources |= source;
    if (!wasDown) director.keyPressed(code);
}

void SdlBackend::letGo(KeyCode code, int source) {
    auto it = held_.find(code);
    if (it == held_.end() || !(it->second & source)) return;
    it->second &= ~source;
    if (it->second == 0) {
        held_.erase(it);
        Director::instance().keyReleased(code);
    }
}

void SdlBackend::releaseHeldKeys() {
    while (!held_.empty()) {
        KeyCode code = held_.begin()->first;
        held_.erase(held_.begin());
        Director::instance().keyReleased(code);
    }
    stickX_ = stickY_ = 0;
}

void SdlBackend::stickMoved(int axis, int value) {
    int& state = axis == SDL_CONTROLLER_AXIS_LEFTX ? stickX_ : stickY_;
    KeyCode negative = axis == SDL_CONTROLLER_AXIS_LEFTX ? KeyCode::PadLeft : KeyCode::PadUp;
    KeyCode positive = axis == SDL_CONTROLLER_AXIS_LEFTX ? KeyCode::PadRight : KeyCode::PadDown;
    int want = state;
    if (value <= -kStickPress)
        want = -1;
    else if (value >= kStickPress)
        want = 1;
    else if (std::abs(value) < kStickRelease)
        want = 0;
    if (want == state) return;
    if (state < 0) letGo(negative, kFromStick);
    if (state > 0) letGo(positive, kFromStick);
    state = want;
    if (state < 0) hold(negative, kFromStick);
    if (state > 0) hold(positive, kFromStick);
}

bool SdlBackend::handleKeyOrPad(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // F11 and Alt+Enter switch fullscreen; the game never sees them.
        SDL_Keycode sym = event.key.keysym.sym;
        if (sym == SDLK_F11 || ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (event.key.keysym.mod & KMOD_ALT))) {
            if (event.type == SDL_KEYDOWN && !event.key.repeat) toggleFullscreen();
            return true;
        }
        if (event.key.repeat) return true;
        KeyCode code = keyForSdlKey(sym);
        if (code == KeyCode::F12 && event.type == SDL_KEYDOWN) {
            screenshotAsked_ = true;
            windowSizeShot_ = (event.key.keysym.mod & KMOD_SHIFT) != 0;
        }
        if (code == KeyCode::None) return true;
        if (event.type == SDL_KEYDOWN)
            hold(code, kFromKeyboard);
        else
            letGo(code, kFromKeyboard);
        return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
        openController(event.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED: {
        auto it = controllers_.find(event.cdevice.which);
        if (it != controllers_.end()) {
            SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
            controllers_.erase(it);
            releaseHeldKeys();
        }
        return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        KeyCode code = padButtonFor(event.cbutton.button);
        if (code == KeyCode::None) return true;
        if (event.type == SDL_CONTROLLERBUTTONDOWN)
            hold(code, kFromPadButton);
        else
            letGo(code, kFromPadButton);
        return true;
    }
    case SDL_CONTROLLERAXISMOTION:
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
            stickMoved(event.caxis.axis, event.caxis.value);
        return true;
    default:
        return false;
    }
}

// F12: the design's 480 x 800 (the part of the frame the game draws, scaled); Shift+F12: the
// frame at the window's size. Into the data directory's "screenshots" folder, named by the time.
void SdlBackend::saveAskedScreenshot() {
    screenshotAsked_ = false;
    std::string folder = screenshotFolder();
    if (folder.empty()) return;
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string base = folder + "/zqv-" + stamp + (windowSizeShot_ ? "-window" : "");
    std::string path = base + ".png";
    for (int n = 2; std::filesystem::exists(path); ++n) path = base + "-" + std::to_string(n) + ".png";

    int w = renderer_->outputWidth(), h = renderer_->outputHeight();
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    SDL_Surface* shot = nullptr;
    bool ok =
        frame && SDL_RenderReadPixels(renderer_->sdlRenderer(), nullptr, SDL_PIXELFORMAT_RGB24, frame->pixels, frame->pitch) == 0;
    if (ok && composed_) {
        // The frame is the design area itself; the window's picture is its scaled copy.
        if (windowSizeShot_) {
            SDL_Surface* window = SDL_GetWindowSurface(window_);
            shot = window ? SDL_ConvertSurfaceFormat(window, SDL_PIXELFORMAT_RGB24, 0) : nullptr;
            ok = shot != nullptr;
        } else {
            shot = frame;
            frame = nullptr;
        }
    } else if (ok && windowSizeShot_) {
        shot = frame;
        frame = nullptr;
    } else if (ok) {
        // Where the design area lies in the frame: the view maps pixels to design points linearly.
        Size design = view_->getDesignResolutionSize();
        Vec2 a = view_->frameToDesign({0, 0}), b = view_->frameToDesign({float(w), float(h)});
        auto toPixel = [&](Vec2 d) { return Vec2{(d.x - a.x) * float(w) / (b.x - a.x), (d.y - a.y) * float(h) / (b.y - a.y)}; };
        Vec2 topLeft = toPixel({0, design.height}), bottomRight = toPixel({design.width, 0});
        SDL_Rect source{int(std::lround(topLeft.x)), int(std::lround(topLeft.y)), int(std::lround(bottomRight.x - topLeft.x)),
                        int(std::lround(bottomRight.y - topLeft.y))};
        shot = SDL_CreateRGBSurfaceWithFormat(0, int(design.width), int(design.height), 24, SDL_PIXELFORMAT_RGB24);
        ok = shot && SDL_BlitScaled(frame, &source, shot, nullptr) == 0;
    }
    if (ok) ok = IMG_SavePNG(shot, path.c_str()) == 0;
    if (ok) {
        lastShot_ = path;
        logInfo("screenshot saved: " + path);
    } else {
        logError("screenshot " + path + ": " + SDL_GetError());
    }
    if (frame) SDL_FreeSurface(frame);
    if (shot) SDL_FreeSurface(shot);
}

} // namespace engine

namespace engine {

// The icon beside the content pack (installed and in the build tree); none when it is missing.
void SdlBackend::setWindowIcon() {
    std::string path = FileUtils::shared().fullPathForFilename("zqv-icon.png");
    if (path.empty()) return;
    if (SDL_Surface* icon = IMG_Load(path.c_str())) {
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
    }
}

} // namespace engine
