// ProgressTimer, ClippingRectangleNode and DrawNode.
#include "render/Renderer.h"
#include "scene/ClippingRectangleNode.h"
#include "scene/DrawNode.h"
#include "scene/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

// The sprite is not added as a child; it only supplies the texture and its rectangle. Its size is
// copied once, so resizing it later does not resize the timer. With a null sprite the timer exists
// but draws nothing.
ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* p = new ProgressTimer();
    p->init();
    p->setAnchorPoint({0.5f, 0.5f});
    if (sprite) {
        p->sprite_ = sprite;
        p->setContentSize(sprite->getContentSize());
    }
    p->autorelease();
    return p;
}

void ProgressTimer::setPercentage(float percent) { percent_ = std::clamp(percent, 0.0f, 100.0f); }

// Radial: the sweep starts at 12 o'clock and runs clockwise (counter-clockwise when reversed),
// clipped to the sprite's rectangle. Bar: a rectangle grown from the midpoint by the change rate.
std::vector<Vec2> ProgressTimer::shownPolygon() const {
    Size s = getContentSize();
    float p = percent_ / 100.0f;
    std::vector<Vec2> poly;
    if (p <= 0 || s.width <= 0 || s.height <= 0) return poly;
    if (type_ == Type::Bar) {
        // A change rate of 1 scales the side with the percentage and 0 keeps it full. At width
        // 200, rate 1 and 25 % the bar is 50 wide; a midpoint of 0.5 puts its left edge at 100 -
        // 25 = 75, so it grows both ways, while a midpoint of 0 keeps it at the left edge.
        float wx = s.width * (1 - barRate_.x + barRate_.x * p);
        float hy = s.height * (1 - barRate_.y + barRate_.y * p);
        float x0 = std::clamp(midpoint_.x * s.width - wx * midpoint_.x, 0.0f, s.width - wx);
        float y0 = std::clamp(midpoint_.y * s.height - hy * midpoint_.y, 0.0f, s.height - hy);
        return {{x0, y0}, {x0 + wx, y0}, {x0 + wx, y0 + hy}, {x0, y0 + hy}};
    }
    Vec2 centre{midpoint_.x * s.width, midpoint_.y * s.height};
    // A full sweep is simply the whole rectangle, which also gives exact corners.
    if (p >= 1) return {{0, 0}, {s.width, 0}, {s.width, s.height}, {0, s.height}};
    // Walk the angle in small steps and project each ray onto the rectangle's border.
    auto border = [&](float angle) {
        // Sine for x and cosine for y make angle 0 point straight up and growing angles turn
        // clockwise.
        float dx = std::sin(angle), dy = std::cos(angle);
        // The nearest border hit wins. Directions almost parallel to a side skip that side, which
        // avoids dividing by nearly zero.
        float t = 1e9f;
        if (dx > 1e-6f) t = std::min(t, (s.width - centre.x) / dx);
        if (dx < -1e-6f) t = std::min(t, -centre.x / dx);
        if (dy > 1e-6f) t = std::min(t, (s.height - centre.y) / dy);
        if (dy < -1e-6f) t = std::min(t, -centre.y / dy);
        return Vec2{centre.x + dx * t, centre.y + dy * t};
    };
    poly.push_back(centre);
    float sweep = 2 * std::numbers::pi_v<float> * p * (reverse_ ? -1.0f : 1.0f);
    // 64 steps make a full turn, so 25 % uses 16; very small parts still get two.
    int steps = std::max(2, int(std::ceil(p * 64)));
    for (int i = 0; i <= steps; ++i) poly.push_back(border(sweep * float(i) / float(steps)));
    return poly;
}

void ProgressTimer::draw(Renderer& renderer, const RenderState& state) {
    if (!sprite_ || !sprite_->getTexture() || state.opacity == 0) return;
    std::vector<Vec2> poly = shownPolygon();
    if (poly.size() < 3) return;
    Size s = getContentSize();
    const Rect& r = sprite_->getTextureRect();
    Texture* tex = sprite_->getTexture();
    Color4B tint(state.color, state.opacity);
    auto vertex = [&](Vec2 p) {
        // Content y grows upwards while texture rows grow downwards, so y is flipped: the bottom
        // edge of the polygon reads the bottom of the texture rectangle.
        Vec2 uv{(r.origin.x + p.x / s.width * r.size.width) / float(tex->getPixelsWide()),
                (r.origin.y + (1 - p.y / s.height) * r.size.height) / float(tex->getPixelsHigh())};
        return Vertex{state.world.apply(p), uv, tint};
    };
    std::vector<Vertex> triangles;
    // A fan around the first point. For a radial sweep that is the centre, so the fan also holds
    // past 50 %, where the polygon is no longer convex. A bar's four corners give two triangles.
    for (size_t i = 1; i + 1 < poly.size(); ++i) {
        triangles.push_back(vertex(poly[0]));
        triangles.push_back(vertex(poly[i]));
        triangles.push_back(vertex(poly[i + 1]));
    }
    renderer.drawTriangles(tex, triangles);
}

ClippingRectangleNode* ClippingRectangleNode::create(const Rect& region) {
    auto* c = new ClippingRectangleNode();
    c->init();
    c->region_ = region;
    c->autorelease();
    return c;
}

void ClippingRectangleNode::visit(Renderer& renderer, const RenderState& parent) {
    if (!isVisible()) return;
    if (!enabled_) {
        Node::visit(renderer, parent);
        return;
    }
    // Node::visit is handed the parent's state, so this node's own transform is worked out here to
    // place the region, which is given in node space.
    AffineTransform world = getNodeToParentTransform().concat(parent.world);
    renderer.pushClip(world.applyToRect(region_));
    Node::visit(renderer, parent);
    // Each push needs its pop, after the children have been drawn, or the clip would go on to
    // affect later nodes.
    renderer.popClip();
}

DrawNode* DrawNode::create() {
    auto* d = new DrawNode();
    d->init();
    d->autorelease();
    return d;
}

void DrawNode::drawLine(Vec2 from, Vec2 to, float width, Color4B color) { lines_.push_back({from, to, width, color}); }

// The second point is the opposite corner, not a size.
void DrawNode::drawSolidRect(Vec2 origin, Vec2 destination, Color4B color) {
    polys_.push_back({{origin, {destination.x, origin.y}, destination, {origin.x, destination.y}}, color});
}

void DrawNode::drawSolidPoly(const std::vector<Vec2>& points, Color4B color) { polys_.push_back({points, color}); }

// The circle is approximated by 16 points, 22.5 degrees apart.
void DrawNode::drawDot(Vec2 centre, float radius, Color4B color) {
    std::vector<Vec2> points;
    for (int i = 0; i < 16; ++i) {
        float a = float(i) * 2 * std::numbers::pi_v<float> / 16;
        points.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
    }
    polys_.push_back({points, color});
}

// All lines are drawn before all polygons, whatever order they were added in. The state's opacity
// scales each shape's alpha, 128 at opacity 128 giving 64, but the state's colour is not applied.
void DrawNode::draw(Renderer& renderer, const RenderState& state) {
    auto shade = [&](Color4B c) { return Color4B(c.r, c.g, c.b, uint8_t(c.a * state.opacity / 255)); };
    for (const Line& l : lines_) {
        renderer.drawLine(state.world.apply(l.from), state.world.apply(l.to), l.width, shade(l.color));
    }
    for (const Poly& p : polys_) {
        std::vector<Vertex> triangles;
        // The fan starts at the first point, so points should form a convex outline; fewer than
        // three produce no triangles.
        for (size_t i = 1; i + 1 < p.points.size(); ++i) {
            for (Vec2 q : {p.points[0], p.points[i], p.points[i + 1]}) triangles.push_back({state.world.apply(q), {}, shade(p.color)});
        }
        renderer.drawTriangles(nullptr, triangles);
    }
}

} // namespace engine
