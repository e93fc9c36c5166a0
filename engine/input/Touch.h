// One finger on the screen, in design points.
#pragma once

#include "base/Vec2.h"

namespace engine {

class Touch {
public:
    /// Where the finger is now.
    Vec2 getLocation() const { return location_; }
    /// Where it was at the previous event.
    Vec2 getPreviousLocation() const { return previous_; }
    /// Where it came down.
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    int getId() const { return id_; }

    void begin(int id, Vec2 p) {
        id_ = id;
        start_ = previous_ = location_ = p;
    }
    void moveTo(Vec2 p) {
        previous_ = location_;
        location_ = p;
    }

private:
    int id_ = 0;
    Vec2 location_, previous_, start_;
};

} // namespace engine
