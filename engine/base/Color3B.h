// An opaque colour, 0-255 per channel.
#pragma once

#include <cstdint>

namespace engine {

// Channels default to 255, so an unset colour is white, which leaves a picture unchanged when used
// as a tint.
struct Color3B {
    uint8_t r = 255, g = 255, b = 255;

    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
    static constexpr Color3B red() { return {255, 0, 0}; }
    constexpr bool operator==(const Color3B&) const = default;
};

} // namespace engine
