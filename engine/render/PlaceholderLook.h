// How to draw a picture that has no image file yet: size, shape, colours and a short label.
#pragma once

#include "base/Color4B.h"

#include <string>

namespace engine {

struct PlaceholderLook {
    enum class Shape { Rect, Rounded, Circle, Diamond, Ring, Triangle, Star, Arrow };

    int width = 1;
    int height = 1;
    Shape shape = Shape::Rect;
    Color4B fill{200, 200, 200, 255};
    Color4B border{40, 40, 40, 255};
    Color4B textColor{20, 20, 20, 255};
    /// Diagonal hazard stripes over the fill.
    bool stripes = false;
    std::string label;
};

} // namespace engine
