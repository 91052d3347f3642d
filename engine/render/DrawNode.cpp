/*
 * Collects coloured shapes as one triangle list in the node's own space and draws them in a single
 * call. Each shape ends up in addFan, which appends to the shared vertex and index arrays, so
 * later shapes come after earlier ones. They stay until clear, and draw works on a transformed
 * copy.
 */
#include "engine/render/DrawNode.h"

#include <cmath>
#include <numbers>

#include "engine/render/QuadMath.h"

namespace lark {

DrawNode* DrawNode::create() {
    auto* node = new DrawNode();
    node->autorelease();
    return node;
}

void DrawNode::addFan(const std::vector<Vec2>& points, const Color4F& color) {
    // Indices are 16-bit, so a fan that would take the total past 65535 vertices is dropped whole.
    if (points.size() < 3 || vertices_.size() + points.size() > 65535) {
        return;
    }
    const Color4B vertexColor = quadmath::premultiplied(color);
    const auto first = uint16_t(vertices_.size());
    for (Vec2 p : points) {
        vertices_.push_back(Vertex{p, vertexColor, Vec2()});
    }
    // Every triangle shares the first point, so the outline should be convex. Four points added
    // after 8 vertices give 8, 9, 10 and 8, 10, 11.
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        indices_.insert(indices_.end(), {first, uint16_t(first + i), uint16_t(first + i + 1)});
    }
}

void DrawNode::drawPolygon(const Vec2* points, size_t count, const Color4F& fill, float borderWidth,
                           const Color4F& border) {
    if (count < 3) {
        return;
    }
    if (fill.a > 0.0f) {
        addFan(std::vector<Vec2>(points, points + count), fill);
    }
    if (borderWidth > 0.0f && border.a > 0.0f) {
        // The modulo closes the outline from the last point to the first. Each edge is its own
        // quad, half its width on either side of the line.
        for (size_t i = 0; i < count; ++i) {
            drawSegment(points[i], points[(i + 1) % count], borderWidth, border);
        }
    }
}

void DrawNode::drawSolidPoly(const Vec2* points, size_t count, const Color4F& fill) {
    drawPolygon(points, count, fill, 0.0f, fill);
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& fill) {
    const Vec2 corners[] = {origin, Vec2(destination.x, origin.y), destination,
                            Vec2(origin.x, destination.y)};
    drawSolidPoly(corners, 4, fill);
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float width, const Color4F& color) {
    const Vec2 along = to - from;
    const float length = along.length();
    // A zero length would divide by zero below.
    if (length <= 0.0f) {
        return;
    }
    // From (0,0) to (10,0) with width 4, side is (0,2), giving corners at y 2 and -2.
    const Vec2 side = Vec2(-along.y, along.x) * (width * 0.5f / length);
    addFan({from + side, from - side, to - side, to + side}, color);
}

void DrawNode::drawDot(const Vec2& centre, float radius, const Color4F& color) {
    constexpr int kSegments = 24;
    std::vector<Vec2> rim;
    for (int i = 0; i < kSegments; ++i) {
        const float angle = 2.0f * std::numbers::pi_v<float> * float(i) / kSegments;
        rim.push_back(centre + Vec2(std::cos(angle), std::sin(angle)) * radius);
    }
    addFan(rim, color);
}

void DrawNode::clear() {
    vertices_.clear();
    indices_.clear();
}

void DrawNode::draw(Renderer& renderer, const AffineTransform& transform) {
    if (indices_.empty()) {
        return;
    }
    // The node's opacity fades every shape (colours are premultiplied, so all four channels).
    const unsigned opacity = getDisplayedOpacity();
    // Copied so the stored points stay local and the next frame does not transform or fade them
    // twice.
    std::vector<Vertex> world = vertices_;
    for (Vertex& v : world) {
        v.position = transform.apply(v.position);
        // At opacity 128 a channel of 200 becomes 100.
        if (opacity < 255) {
            v.color =
                Color4B{uint8_t(v.color.r * opacity / 255), uint8_t(v.color.g * opacity / 255),
                        uint8_t(v.color.b * opacity / 255), uint8_t(v.color.a * opacity / 255)};
        }
    }
    renderer.drawTriangles(nullptr, blend_, nullptr, world.data(), world.size(), indices_.data(),
                           indices_.size());
}

}  // namespace lark
