// A frame animation: sprite frames shown one after another.
#pragma once

#include "base/RefVector.h"
#include "cache/SpriteFrame.h"

namespace engine {

class Animation : public Ref {
public:
    /// An animation of `frames` (retained), `delayPerUnit` seconds each, played `loops` times.
    static Animation* create(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops = 1);

    const RefVector<SpriteFrame>& getFrames() const { return frames_; }
    float getDelayPerUnit() const { return delay_; }
    unsigned getLoops() const { return loops_; }
    void setLoops(unsigned loops) { loops_ = loops; }
    /// When set, the sprite shows its earlier frame again once the animation ends.
    bool getRestoreOriginalFrame() const { return restore_; }
    void setRestoreOriginalFrame(bool restore) { restore_ = restore; }
    /// Seconds for one loop.
    float getDuration() const { return delay_ * static_cast<float>(frames_.size()); }

private:
    Animation() = default;
    RefVector<SpriteFrame> frames_;
    float delay_ = 0;
    unsigned loops_ = 1;
    bool restore_ = false;
};

} // namespace engine
