/*
 * Keeps a short history of a node's world positions and draws it as a band that fades toward its
 * old end. Each update ages the stored points, drops the expired ones and may append the current
 * position; draw only reads that list. The list runs oldest first, and both the trimming at the
 * cap and the direction of the texture along the band rely on this.
 */
#include "scene/MotionStreak.h"
#include "base/Create.h"
#include "base/FrameClock.h"

#include "cache/TextureCache.h"
#include "render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr size_t kMaxPoints = 1024;
}

MotionStreak* MotionStreak::create(float fade, float minSeg, float stroke, const Color3B& color, const std::string& texture) {
    return initAndAutorelease(new MotionStreak(), [&](MotionStreak* o) { return o->initWithFade(fade, minSeg, stroke, color, texture); });
}

bool MotionStreak::initWithFade(float fade, float minSeg, float stroke, const Color3B& color, const std::string& texture) {
    if (!Node::init()) return false;
    // A fade that is not finite or not above zero becomes one frame, so draw can divide by fade_.
    fade_ = std::isfinite(fade) && fade > 0 ? fade : float(FrameClock::kFrameSeconds);
    minSeg_ = std::isfinite(minSeg) && minSeg > 0 ? minSeg : 0;
    stroke_ = std::isfinite(stroke) && stroke > 0 ? stroke : 1;
    // One point per frame at most, each living fade seconds.
    maxPoints_ = std::min(kMaxPoints, size_t(FrameClock::framesToReach(fade_)) + 2);
    setColor(color);
    texture_ = texture.empty() ? nullptr : TextureCache::shared().addImage(texture);
    return true;
}

void MotionStreak::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void MotionStreak::update(float dt) {
    for (Point& p : points_) p.age += dt;
    points_.erase(std::remove_if(points_.begin(), points_.end(), [&](const Point& p) { return p.age >= fade_; }), points_.end());
    Vec2 here = getNodeToWorldTransform().apply(getAnchorPointInPoints());
    // An empty list takes a point whatever the distance; with minSeg_ 0 a resting node lays one on
    // each update too.
    if (points_.empty() || points_.back().position.distance(here) >= minSeg_) {
        // The oldest point goes before the new one is added, so the list stays within maxPoints_.
        if (points_.size() >= maxPoints_) points_.erase(points_.begin());
        points_.push_back({here, 0});
    }
}

// A triangle strip along the points: each point gets two vertices half a stroke either side,
// across the mean direction of its segments; alpha falls from full (newest) to none (fade time).
void MotionStreak::draw(Renderer& renderer, const RenderState& state) {
    if (points_.size() < 2 || state.opacity == 0) return;
    const size_t n = points_.size();
    std::vector<Vec2> left(n), right(n);
    for (size_t i = 0; i < n; ++i) {
        // An end point stands in for its missing neighbour, so its direction is that of its single
        // segment. With dir (1, 0) and stroke 8 the normal is (0, 4).
        Vec2 before = points_[i > 0 ? i - 1 : i].position, after = points_[i + 1 < n ? i + 1 : i].position;
        Vec2 dir = (after - before).normalized();
        Vec2 normal{-dir.y * stroke_ / 2, dir.x * stroke_ / 2};
        left[i] = points_[i].position + normal;
        right[i] = points_[i].position - normal;
    }
    auto color = [&](size_t i) {
        // Fade 0.5 and age 0.125 give life 0.75, so opacity 200 becomes 150.
        float life = std::clamp(1.0f - points_[i].age / fade_, 0.0f, 1.0f);
        return Color4B(state.color, uint8_t(std::lround(life * float(state.opacity))));
    };
    std::vector<Vertex> triangles;
    triangles.reserve((n - 1) * 6);
    for (size_t i = 0; i + 1 < n; ++i) {
        float u0 = float(i) / float(n - 1), u1 = float(i + 1) / float(n - 1);
        Vertex a{left[i], {u0, 0}, color(i)}, b{right[i], {u0, 1}, color(i)};
        Vertex c{left[i + 1], {u1, 0}, color(i + 1)}, d{right[i + 1], {u1, 1}, color(i + 1)};
        // Two triangles sharing the edge from b to c fill one segment, hence six vertices per
        // segment in the reserve.
        triangles.insert(triangles.end(), {a, b, c, b, d, c});
    }
    renderer.drawTriangles(texture_.get(), triangles);
}

} // namespace engine
