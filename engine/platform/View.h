// The window (or off-screen frame) the design area is stretched onto.
#pragma once

#include "base/Size.h"
#include "base/Vec2.h"

#include <string>

namespace engine {

enum class ResolutionPolicy {
    ExactFit, ///< the design area fills the frame in both directions: no borders, no cropping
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
    /// A frame pixel (origin top-left) to design points (origin bottom-left).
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
    double interval_ = 1.0 / 60.0;
    bool stats_ = false;
};

} // namespace engine
