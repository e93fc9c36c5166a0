// What the game tells the developer overlay (DevOverlay) about itself: how many actors each of
// its lists holds and where its collision rectangles are. The engine knows no game class; the
// game installs one source (Director::getDevOverlay().setSource) and answers only while drawing,
// so nothing it reports can change the game.
#pragma once

#include "base/Color4B.h"
#include "base/Rect.h"

#include <string>
#include <vector>

namespace engine {

class DevOverlaySource {
public:
    struct Count {
        std::string name;
        long long value = 0;
    };
    /// Rectangles of one kind, in design points on the screen, drawn in `color`.
    struct RectGroup {
        std::string name;
        Color4B color;
        std::vector<Rect> rects;
    };

    virtual ~DevOverlaySource() = default;
    /// Appends one count per actor list (none when no battle runs).
    virtual void countActors(std::vector<Count>& out) const = 0;
    /// Appends every collision rectangle, grouped by kind.
    virtual void collisionRects(std::vector<RectGroup>& out) const = 0;
};

} // namespace engine
