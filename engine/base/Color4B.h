// A colour with alpha, 0-255 per channel.
#pragma once

#include "base/Color3B.h"

#include <cstdint>

namespace engine {

// Defaults to opaque white. An alpha can be added to a Color3B, and rgb() drops it again, so a
// round trip must carry the alpha separately.
struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;

    constexpr Color4B() = default;
    constexpr Color4B(uint8_t pr, uint8_t pg, uint8_t pb, uint8_t pa) : r(pr), g(pg), b(pb), a(pa) {}
    constexpr Color4B(Color3B c, uint8_t pa) : r(c.r), g(c.g), b(c.b), a(pa) {}
    constexpr Color3B rgb() const { return {r, g, b}; }
    constexpr bool operator==(const Color4B&) const = default;
};

} // namespace engine
