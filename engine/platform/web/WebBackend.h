// The browser backend: the game on a page's canvas over SDL's emscripten driver and WebGL.
//
// The browser calls us once per display frame (requestAnimationFrame, through
// emscripten_set_main_loop); the logic steps at a fixed 60 Hz whatever the display's rate, as
// many steps as the time since the last call holds, and the picture is drawn once after them.
// Touches are the game's touches (SDL's mouse copies of them are ignored); a real mouse counts as
// one finger. Escape, Backspace and the browser's back gesture are Back. The page hidden sends the
// game to the background, shown again brings it back (still paused, as on the phone).
#pragma once

#include "input/KeyCode.h"
#include "platform/Backend.h"
#include "platform/View.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace engine {

class Application;
class SdlRenderer;

class WebBackend : public Backend {
public:
    /// Starts SDL video on the page's canvas with a WebGL renderer; null with `error` set.
    static std::unique_ptr<WebBackend> create(std::string& error);
    ~WebBackend() override;
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    const char* name() const override { return "web"; }
    View* createView(const std::string& title) override;
    Renderer& renderer() override;
    bool pumpEvents() override;
    void present() override;
    bool wantsFrames() const override { return drawThisStep_; }
    bool saveScreenshot(const std::string& path) override;

    /// Hands the application and this backend to the browser's frame loop and returns at once:
    /// the run goes on after main() has returned. Both live as long as the page.
    static void runInBrowser(std::unique_ptr<Application> app, std::unique_ptr<WebBackend> backend);
    /// Back, as the browser's back gesture asks for it (from the page's script).
    void pressBack();
    /// The page hidden (the game to the background) or shown again (from the page's script).
    void pageHidden(bool hidden);
    /// What the page's script may ask the game (zqv_query); "perf" is answered here: display
    /// frames, logic steps and the milliseconds spent in them since the last "perf".
    static void setPageQuery(std::function<std::string(const std::string&)> query);
    static std::string answer(const std::string& what);

private:
    WebBackend() = default;
    void handleEvent(const SDL_Event& event);
    void setBackground(bool background);
    Vec2 fingerToDesign(float x, float y) const;
    Vec2 mouseToDesign(int x, int y) const;
    void syncFrameSize();
    /// One display frame: the logic steps due since the last one, then one drawing.
    void displayFrame();
    static void displayFrameThunk(void* self);

    SDL_Window* window_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<View> view_;
    std::unique_ptr<Application> app_;
    bool background_ = false;
    bool mouseDown_ = false;
    bool fingerDown_ = false;
    int64_t finger_ = 0;
    std::set<KeyCode> held_;
    bool drawThisStep_ = true;
    double lastTime_ = 0; ///< ms, the previous display frame
    double owed_ = 0;     ///< ms of logic not stepped yet
    // Since the last "perf" query: display frames, logic steps, ms spent in them, the longest.
    long perfFrames_ = 0, perfSteps_ = 0;
    double perfBusyMs_ = 0, perfWorstMs_ = 0, perfSince_ = 0;
};

} // namespace engine
