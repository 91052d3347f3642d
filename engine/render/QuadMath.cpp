/*
 * Does the arithmetic that turns colours, frame pixels and fractions of a quad into vertex data.
 * The functions keep no state and do not call one another, so a node can combine them as its
 * geometry needs.
 */
#include "engine/render/QuadMath.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture2D.h"
#include "engine/scene/SpriteFrame.h"

namespace lark::quadmath {

// Integer division rounds down: 200 at opacity 128 gives 100. Opacity 255 leaves the colour
// unchanged.
Color4B premultiplied(const Color3B& color, uint8_t opacity) {
    return Color4B{uint8_t(color.r * opacity / 255), uint8_t(color.g * opacity / 255),
                   uint8_t(color.b * opacity / 255), opacity};
}

Color4B premultiplied(const Color4F& color) {
    // Clamping comes after the multiplication by alpha, and rounding is to nearest: (1, 0.5, 0,
    // 0.5) becomes (128, 64, 0, 128).
    auto byte = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return Color4B{byte(color.r * color.a), byte(color.g * color.a), byte(color.b * color.a),
                   byte(color.a)};
}

void transform(Quad& quad, const AffineTransform& toWorld) {
    for (Vertex* v : {&quad.tl, &quad.bl, &quad.tr, &quad.br}) {
        v->position = toWorld.apply(v->position);
    }
}

Vec2 texCoordOf(const SpriteFrame& frame, Vec2 framePixel) {
    const Texture2D* texture = frame.getTexture();
    // Without a texture the divisor is 1, so the result stays in pixels.
    const float w = texture ? float(texture->getPixelsWide()) : 1.0f;
    const float h = texture ? float(texture->getPixelsHigh()) : 1.0f;
    const Rect& rect = frame.getRect();
    // A rotated 40 x 20 frame at (100, 50) covers 20 x 40 pixels of the sheet: its upper left
    // corner maps to (120, 50) and its upper right to (120, 90), before the division.
    if (frame.isRotated()) {
        // Stored a quarter turn clockwise: the frame's top edge runs down the sheet's right.
        return Vec2((rect.origin.x + rect.size.height - framePixel.y) / w,
                    (rect.origin.y + framePixel.x) / h);
    }
    return Vec2((rect.origin.x + framePixel.x) / w, (rect.origin.y + framePixel.y) / h);
}

Vertex lerp(const Quad& quad, float fx, float fy) {
    auto mix = [](const Vertex& a, const Vertex& b, float t) {
        // Colour is not mixed: copying `a` at each step makes the result carry the bottom-left
        // corner's colour.
        Vertex v = a;
        v.position = a.position + (b.position - a.position) * t;
        v.texCoord = a.texCoord + (b.texCoord - a.texCoord) * t;
        return v;
    };
    const Vertex bottom = mix(quad.bl, quad.br, fx);
    const Vertex top = mix(quad.tl, quad.tr, fx);
    return mix(bottom, top, fy);
}

}  // namespace lark::quadmath
