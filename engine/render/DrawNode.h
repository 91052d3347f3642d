// Shapes drawn from code: filled polygons (with an optional border), rectangles, segments and
// dots, kept until clear(). Also the usual stencil of a clipping node.
#pragma once

#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace lark {

class DrawNode : public Node {
  public:
    static DrawNode* create();

    /// A convex polygon, filled, with a border `borderWidth` wide (0 = none).
    void drawPolygon(const Vec2* points, size_t count, const Color4F& fill, float borderWidth,
                     const Color4F& border);
    void drawSolidPoly(const Vec2* points, size_t count, const Color4F& fill);
    /// The filled rectangle between two opposite corners.
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& fill);
    /// A line `width` wide (half on each side).
    void drawSegment(const Vec2& from, const Vec2& to, float width, const Color4F& color);
    /// A filled disc.
    void drawDot(const Vec2& centre, float radius, const Color4F& color);
    void clear();

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

  protected:
    DrawNode() = default;

  private:
    void addFan(const std::vector<Vec2>& points, const Color4F& color);

    std::vector<Vertex> vertices_;
    std::vector<uint16_t> indices_;
    BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace lark
