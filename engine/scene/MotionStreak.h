// A fading ribbon that follows its node through the world: the trail behind a fast bullet or a
// dashing character. Each frame (scheduleUpdate, from onEnter on) the node's world position is added as a new
// point once it moved at least the minimum segment; points fade out over the fade time. The
// ribbon is drawn in world space, so it stays where it was laid while the node moves on.
#pragma once

#include "base/Color3B.h"
#include "base/RefPtr.h"
#include "render/Texture.h"
#include "scene/Node.h"

#include <string>
#include <vector>

namespace engine {

class MotionStreak : public Node {
public:
    /// A streak whose points live `fade` seconds, laid every `minSeg` points of travel, `stroke`
    /// points wide, tinted `color`, textured with picture `texture` ("" for a plain colour band;
    /// a missing picture is reported once and the band is drawn plain). Handed to the release pool.
    static MotionStreak* create(float fade, float minSeg, float stroke, const Color3B& color, const std::string& texture);
    bool initWithFade(float fade, float minSeg, float stroke, const Color3B& color, const std::string& texture);

    /// Drops every point (after a jump, so no band is drawn across the screen).
    void reset() { points_.clear(); }
    /// Width of the band in points.
    void setStroke(float stroke) { stroke_ = stroke; }
    float getStroke() const { return stroke_; }
    /// The same as setColor: the band's colour.
    void tintWithColor(const Color3B& color) { setColor(color); }
    /// The band's picture, or null for a plain colour (owned by the streak).
    Texture* getTexture() const { return texture_.get(); }

    /// One laid point: world position (design points) and age in seconds.
    struct Point {
        Vec2 position;
        float age = 0;
    };
    /// Oldest first.
    const std::vector<Point>& points() const { return points_; }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const RenderState& state) override;
    const char* className() const override { return "MotionStreak"; }

protected:
    MotionStreak() = default;

private:
    float fade_ = 0.5f;
    float minSeg_ = 1;
    float stroke_ = 8;
    size_t maxPoints_ = 64;
    RefPtr<Texture> texture_;
    std::vector<Point> points_;
};

} // namespace engine
