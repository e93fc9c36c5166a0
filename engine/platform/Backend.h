// A platform backend: where frames are shown and where input and life-cycle events come from.
//
// Backends: headless (no window; tests, benchmarks, demo) and SDL (a window). The run loop in
// AppRunner is the same for both, so tests run the engine code the player runs.
#pragma once

#include <memory>
#include <string>

namespace engine {

class Renderer;
class View;

class Backend {
public:
    virtual ~Backend() = default;
    virtual const char* name() const = 0;
    /// Creates the view (a window for a windowed backend); null if that failed.
    virtual View* createView(const std::string& title) = 0;
    /// The renderer frames are drawn with.
    virtual Renderer& renderer() = 0;
    /// Delivers pending input and life-cycle events to the director and the application; false
    /// when the user closed the window.
    virtual bool pumpEvents() = 0;
    /// Shows the drawn frame and waits for the display when the backend paces frames.
    virtual void present() = 0;
    /// Whether the frame shown must be drawn again although nothing in the game changed (the
    /// window was exposed, resized or a screenshot is due).
    virtual bool needsRedraw() const { return true; }
    /// Called instead of drawing and present() when the frame would look as the one shown: keeps
    /// the pace without drawing.
    virtual void keepFrame() {}
    /// Whether frames need to be drawn at all (headless draws only for screenshots).
    virtual bool wantsFrames() const = 0;
    /// Writes the last drawn frame as a PNG; false with a message on failure.
    virtual bool saveScreenshot(const std::string& path) = 0;
};

} // namespace engine
