// Simple vector shapes: lines, filled rectangles and polygons, dots.
#pragma once

#include "base/Color4B.h"
#include "scene/Node.h"

#include <vector>

namespace engine {

// Holds vector shapes as data, each with its own colour, in one list for lines and one for
// polygons, until clear() empties both.
class DrawNode : public Node {
public:
    static DrawNode* create();
    void drawLine(Vec2 from, Vec2 to, float width, Color4B color);
    void drawSolidRect(Vec2 origin, Vec2 destination, Color4B color);
    /// A convex polygon.
    void drawSolidPoly(const std::vector<Vec2>& points, Color4B color);
    void drawDot(Vec2 centre, float radius, Color4B color);
    void clear() { lines_.clear(); polys_.clear(); }
    void draw(Renderer& renderer, const RenderState& state) override;
    const char* className() const override { return "DrawNode"; }

private:
    DrawNode() = default;
    struct Line {
        Vec2 from, to;
        float width;
        Color4B color;
    };
    struct Poly {
        std::vector<Vec2> points;
        Color4B color;
    };
    // The two lists share no sequence, so how lines and polygons were interleaved when added is
    // not recorded; only the order within each list is.
    std::vector<Line> lines_;
    std::vector<Poly> polys_;
};

} // namespace engine
