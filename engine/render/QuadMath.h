// Small geometry shared by the nodes that build their own quads and triangles: premultiplied
// vertex colours, transforming corners, and mapping points of a sprite frame to texture
// coordinates.
#pragma once

#include "engine/base/Types.h"
#include "engine/render/Renderer.h"

namespace lark {

class SpriteFrame;

namespace quadmath {

/// Textures are premultiplied, so vertex colours are too.
Color4B premultiplied(const Color3B& color, uint8_t opacity);
Color4B premultiplied(const Color4F& color);

void transform(Quad& quad, const AffineTransform& toWorld);

/// Texture coordinates of a point of `frame`, in frame pixels from its upper left corner
/// (handles frames stored a quarter turn in their sheet).
Vec2 texCoordOf(const SpriteFrame& frame, Vec2 framePixel);

/// The point at fractions (fx from the left, fy from the bottom) of an axis-aligned quad, its
/// position and texture coordinate interpolated between the corners.
Vertex lerp(const Quad& quad, float fx, float fy);

}  // namespace quadmath
}  // namespace lark
