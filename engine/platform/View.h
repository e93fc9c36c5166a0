// The window (or off-screen frame) the design area is stretched onto.
#pragma once

#include "base/Size.h"
#include "base/Vec2.h"

#include <string>

namespace engine {

enum class ResolutionPolicy {
    ExactFit, ///< the design area fills the frame in both directions: no borders, no cropping
};

/// How the design area is placed in a frame of another shape or size.
enum class WindowScaling {
    Letterbox, ///< as large as fits with the design's proportions, centred, black bars (the default)
    Integer,   ///< the largest whole multiple that fits (a fraction when not even 1x fits), centred
    Stretch,   ///< exactly the frame: both directions scaled on their own
};

/// Where the design area lands in a frame, in frame pixels (origin top-left).
struct Viewport {
    int x = 0, y = 0, width = 480, height = 800;
    bool operator==(const Viewport&) const = default;
};

class View {
public:
    explicit View(std::string title, Size frameSize = {480, 800}) : title_(std::move(title)), frame_(frameSize) {}
    virtual ~View() = default;

    const std::string& getTitle() const { return title_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return design_; }
    /// The frame in pixels.
    Size getFrameSize() const { return frame_; }
    void setFrameSize(Size size) { frame_ = size; }
    void setScaling(WindowScaling scaling) { scaling_ = scaling; }
    WindowScaling getScaling() const { return scaling_; }
    /// The part of the frame the design area is drawn into.
    Viewport viewport() const { return placeDesign(frame_, design_, scaling_); }
    static Viewport placeDesign(Size frame, Size design, WindowScaling scaling);
    /// A frame pixel (origin top-left) to design points (origin bottom-left), through the viewport.
    Vec2 frameToDesign(Vec2 pixel) const;
    /// Seconds per frame asked for (the logic step is 1/60 s regardless).
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    void setDisplayStats(bool on) { stats_ = on; }
    bool isDisplayStats() const { return stats_; }

private:
    std::string title_;
    Size frame_;
    Size design_{480, 800};
    ResolutionPolicy policy_ = ResolutionPolicy::ExactFit;
    WindowScaling scaling_ = WindowScaling::Letterbox;
    double interval_ = 1.0 / 60.0;
    bool stats_ = false;
};

} // namespace engine
