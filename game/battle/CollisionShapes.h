// An actor's collision outline in the battle's space: the rectangles of its contours (in its own
// space) taken through its node-to-parent transform, each as the axis-aligned box of the result,
// with the box around them all for a cheap first test.
#pragma once

#include "base/Rect.h"

#include <vector>

namespace engine {
class Node;
struct TextureData;
} // namespace engine

class CollisionShapes {
public:
    CollisionShapes() = default;
    /// `owner`'s rectangles `local` (in its own space) in its parent's space.
    CollisionShapes(const engine::Node& owner, const std::vector<engine::Rect>& local) { place(owner, local); }

    /// Appends to `set` one rectangle per contour of `data`: vertices 1 and 3 (from 0) as
    /// opposite corners. A contour of fewer than four vertices has none and is skipped.
    static void appendOutline(const engine::TextureData& data, std::vector<engine::Rect>& set);

    /// Replaces the rectangles with `owner`'s `local` ones in its parent's space.
    void place(const engine::Node& owner, const std::vector<engine::Rect>& local);

    /// Whether a rectangle contains `p` (edges included).
    bool contains(engine::Vec2 p) const;
    /// Whether a rectangle overlaps or touches `box`.
    bool intersects(const engine::Rect& box) const;
    /// Whether a rectangle of these overlaps or touches one of `other`.
    bool intersects(const CollisionShapes& other) const;

    bool empty() const { return rects_.empty(); }
    const std::vector<engine::Rect>& rects() const { return rects_; }
    /// The box around every rectangle (meaningless when empty).
    const engine::Rect& bounds() const { return bounds_; }

private:
    std::vector<engine::Rect> rects_;
    engine::Rect bounds_;
};
