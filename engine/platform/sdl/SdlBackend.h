// The desktop backend: an SDL window titled by the game, the 480 × 800 design area placed in it
// letterboxed (or by whole multiples, or stretched), mouse / finger / key input, background and
// foreground hooks, frame pacing at 60 Hz, F11 / Alt+Enter fullscreen and F12 screenshots. Without
// a GPU the frame is drawn at the design size and scaled into the window in one pass at the end.
#pragma once

#include "input/KeyCode.h"
#include "platform/Backend.h"
#include "platform/View.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace engine {

class SdlRenderer;
class SdlSurfaceRenderer;

class SdlBackend : public Backend {
public:
    struct Settings {
        float windowScale = 0;  ///< window size as a factor of 480 × 800; 0: as tall as fits the screen
        bool fullscreen = false;
        WindowScaling scaling = WindowScaling::Letterbox;
        /// -1: software renderer only when there is no GPU (or ZQV_SOFTWARE_RENDER=1); 0: never; 1: always
        int software = -1;
    };

    /// Starts SDL video and makes the (still hidden) window and its renderer; null with `error`
    /// set when there is no display or no renderer.
    static std::unique_ptr<SdlBackend> create(const Settings& settings, std::string& error);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    const char* name() const override { return "sdl"; }
    /// Titles and shows the window; the view's frame is the window's drawable size in pixels.
    View* createView(const std::string& title) override;
    Renderer& renderer() override;
    bool pumpEvents() override;
    void present() override;
    bool needsRedraw() const override { return redraw_ || screenshotAsked_; }
    void keepFrame() override { pace(); }
    bool wantsFrames() const override { return true; }
    bool saveScreenshot(const std::string& path) override;

    /// Handles one event as pumpEvents does; false for a quit request.
    bool handleEvent(const SDL_Event& event);
    /// SDL's id of the window (for events pushed by tests).
    uint32_t windowId() const;
    /// The window, owned by the backend.
    SDL_Window* window() const { return window_; }
    /// Whether the application was last told it went to the background.
    bool isInBackground() const { return background_; }
    /// Whether frames are drawn by SDL's software renderer.
    bool isSoftwareRenderer() const;
    /// Where the design area lands in the window's pixels.
    Viewport viewport() const { return view_->viewport(); }
    /// Switches between the window and the whole screen.
    void toggleFullscreen();
    /// The path of the last F12 screenshot (the data directory's "screenshots" folder), or "".
    const std::string& lastScreenshot() const { return lastShot_; }

private:
    SdlBackend() = default;
    void syncFrameSize();
    Vec2 windowToDesign(float x, float y) const;
    bool insideWindow(int x, int y) const;
    void setBackground(bool background);
    void pace();
    /// Software path: scales the design-size frame into the window surface and shows it.
    void presentSoftware();

    // Keys, game controllers, screenshots and the icon (SdlDesktop.cpp).
    static constexpr int kFromKeyboard = 1, kFromPadButton = 2, kFromStick = 4;
    bool handleKeyOrPad(const SDL_Event& event);
    void openControllers();
    void closeControllers();
    void openController(int deviceIndex);
    void hold(KeyCode code, int source);
    void letGo(KeyCode code, int source);
    void releaseHeldKeys();
    void stickMoved(int axis, int value);
    void saveAskedScreenshot();
    void setWindowIcon();

    SDL_Window* window_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    SdlSurfaceRenderer* frame_ = nullptr; ///< renderer_ itself on the software path
    std::unique_ptr<View> view_;
    WindowScaling scaling_ = WindowScaling::Letterbox;
    bool composed_ = false; ///< drawn at the design size and scaled into the window surface
    bool shown_ = false;
    bool background_ = false;
    bool mouseDown_ = false;
    bool fingerDown_ = false;
    int64_t finger_ = 0;
    bool screenshotAsked_ = false;
    bool windowSizeShot_ = false;
    std::map<KeyCode, int> held_;      ///< keys and pad buttons down, by the sources holding them
    std::map<int, void*> controllers_; ///< open game controllers by joystick instance id
    bool controllersOpen_ = false;
    int stickX_ = 0, stickY_ = 0; ///< the left stick's direction: -1, 0 or 1
    bool redraw_ = true; ///< the window's picture was lost or changed size: draw it again
    std::string lastShot_;
    bool trustVsync_ = false;
    uint64_t deadline_ = 0;
    uint64_t lastPresent_ = 0;
};

} // namespace engine
