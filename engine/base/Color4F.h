// A colour with alpha, 0-1 per channel.
#pragma once

namespace lark {

/// A colour with alpha, 0-1 per channel.
struct Color4F {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    constexpr bool operator==(const Color4F&) const = default;
};

}  // namespace lark
