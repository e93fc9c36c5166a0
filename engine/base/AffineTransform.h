// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
#pragma once

#include "base/Rect.h"
#include "base/Vec2.h"

namespace engine {

struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }
    static AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }

    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// Applies the linear part only (for directions and sizes).
    constexpr Vec2 applyToVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    /// The axis-aligned box of the transformed rectangle.
    Rect applyToRect(const Rect& r) const;
    /// `this` applied first, then `outer`: the transform into outer's parent space.
    AffineTransform concat(const AffineTransform& outer) const;
    AffineTransform inverted() const;
    constexpr bool operator==(const AffineTransform&) const = default;
};

} // namespace engine
