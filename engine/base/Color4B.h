// A colour with alpha, 0-255 per channel.
#pragma once

#include <cstdint>

namespace lark {

/// A colour with alpha, 0-255 per channel.
struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4B&) const = default;
};

}  // namespace lark
