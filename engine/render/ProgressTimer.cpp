/*
 * Turns a percentage into a polygon in 0-1 coordinates and draws the matching piece of the
 * sprite's quad. draw() takes the points from visibleOutline(), maps them through the quad to
 * positions and texture coordinates, and joins them by type: a fan for the radial sweep, two
 * triangles for the bar. Those indices rely on the point order made by radialOutline() and
 * barOutline(), so outline and indices must change together. The sprite is not visited here; its
 * quad, texture, colour and blend function are read again on each draw.
 */
#include "engine/render/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/QuadMath.h"
#include "engine/scene/Sprite.h"

namespace lark {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

/// Clockwise angle from straight up, in [0, 2 pi).
float clockwiseAngle(Vec2 from, Vec2 to) {
    // The arguments are swapped from the usual atan2(y, x), which puts zero at straight up and
    // makes angles grow clockwise. A point to the right gives pi / 2; one to the left gives -pi /
    // 2, shifted to 3 pi / 2.
    float angle = std::atan2(to.x - from.x, to.y - from.y);
    return angle < 0 ? angle + kTwoPi : angle;
}

/// Where a ray from `from` (inside the unit square) at a clockwise angle leaves the square.
Vec2 exitPoint(Vec2 from, float angle) {
    const Vec2 dir(std::sin(angle), std::cos(angle));
    // Ends up as the smallest distance to a wall the ray heads for. A wall nearly parallel to the
    // ray is skipped, which avoids dividing by almost zero; sine and cosine are never both that
    // small, so some wall does set t.
    float t = 1e9f;
    if (dir.x > 1e-6f)
        t = std::min(t, (1.0f - from.x) / dir.x);
    if (dir.x < -1e-6f)
        t = std::min(t, -from.x / dir.x);
    if (dir.y > 1e-6f)
        t = std::min(t, (1.0f - from.y) / dir.y);
    if (dir.y < -1e-6f)
        t = std::min(t, -from.y / dir.y);
    return from + dir * t;
}

}  // namespace

ProgressTimer::ProgressTimer() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

ProgressTimer::~ProgressTimer() {
    if (sprite_) {
        sprite_->release();
    }
}

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    if (!sprite) {
        return nullptr;
    }
    auto* timer = new ProgressTimer();
    timer->autorelease();
    safeAssign(timer->sprite_, sprite);
    // Copied once: a later change of the sprite's size does not reach the timer's content size.
    timer->setContentSize(sprite->getContentSize());
    return timer;
}

void ProgressTimer::setPercentage(float percentage) {
    percentage_ = std::clamp(percentage, 0.0f, 100.0f);
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    midpoint_ = Vec2(std::clamp(midpoint.x, 0.0f, 1.0f), std::clamp(midpoint.y, 0.0f, 1.0f));
}

std::vector<Vec2> ProgressTimer::radialOutline() const {
    // A counter-clockwise sweep is the clockwise one seen in a mirror.
    const Vec2 mid = reverse_ ? Vec2(1.0f - midpoint_.x, midpoint_.y) : midpoint_;
    const float sweep = percentage_ / 100.0f * kTwoPi;
    // The fan starts at the midpoint and the point of the top edge above it. With a centred
    // midpoint at 25 percent the sweep is pi / 2: only corner (1, 1), at pi / 4, is passed and the
    // ray leaves at (1, 0.5), which makes two triangles.
    std::vector<Vec2> fan = {mid, Vec2(mid.x, 1.0f)};
    for (Vec2 corner : {Vec2(1, 1), Vec2(1, 0), Vec2(0, 0), Vec2(0, 1)}) {
        if (clockwiseAngle(mid, corner) < sweep) {
            fan.push_back(corner);
        }
    }
    // A full sweep ends where it began, so the start point itself closes the fan, free of the
    // rounding in sine and cosine.
    fan.push_back(percentage_ >= 100.0f ? Vec2(mid.x, 1.0f) : exitPoint(mid, sweep));
    if (reverse_) {
        for (Vec2& p : fan) {
            p.x = 1.0f - p.x;
        }
    }
    return fan;
}

std::vector<Vec2> ProgressTimer::barOutline() const {
    const float shown = percentage_ / 100.0f;
    // Along an axis with change rate r, the visible share is (1 - r) + r * shown.
    const Vec2 extent(1.0f - barChangeRate_.x + barChangeRate_.x * shown,
                      1.0f - barChangeRate_.y + barChangeRate_.y * shown);
    // The hidden share is split about the midpoint. With midpoint (0, 0.5), rate (1, 0) and 25
    // percent, extent is (0.25, 1), so min is (0, 0) and max is (0.25, 1): a bar growing from the
    // left edge.
    const Vec2 min(midpoint_.x * (1.0f - extent.x), midpoint_.y * (1.0f - extent.y));
    const Vec2 max = min + extent;
    // Same corner order as Quad; the bar indices in draw() depend on it.
    return {Vec2(min.x, max.y), min, max, Vec2(max.x, min.y)};
}

std::vector<Vec2> ProgressTimer::visibleOutline() const {
    if (percentage_ <= 0.0f) {
        return {};
    }
    return type_ == Type::RADIAL ? radialOutline() : barOutline();
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& transform) {
    if (!sprite_ || !sprite_->getTexture()) {
        return;
    }
    const std::vector<Vec2> outline = visibleOutline();
    if (outline.size() < 3) {
        return;
    }
    // The sprite's quad in the timer's space: fractions of it map to positions and texels.
    Quad quad = sprite_->getQuad();
    // The timer's colour and opacity tint the sprite's own.
    const Color3B& own = getDisplayedColor();
    const Color3B& picture = sprite_->getColor();
    const Color3B tint{uint8_t(own.r * picture.r / 255), uint8_t(own.g * picture.g / 255),
                       uint8_t(own.b * picture.b / 255)};
    const Color4B color =
        quadmath::premultiplied(tint, uint8_t(getDisplayedOpacity() * sprite_->getOpacity() / 255));
    std::vector<Vertex> vertices;
    for (Vec2 p : outline) {
        Vertex v = quadmath::lerp(quad, p.x, p.y);
        v.position = transform.apply(v.position);
        // lerp leaves a corner's colour in the vertex, so the tint has to be set after it.
        v.color = color;
        vertices.push_back(v);
    }
    std::vector<uint16_t> indices;
    if (type_ == Type::RADIAL) {
        for (size_t i = 1; i + 1 < vertices.size(); ++i) {
            indices.insert(indices.end(), {0, uint16_t(i), uint16_t(i + 1)});
        }
    } else {
        indices = {0, 1, 2, 2, 1, 3};
    }
    renderer.drawTriangles(sprite_->getTexture(), sprite_->getBlendFunc(),
                           sprite_->getProgramState(), vertices.data(), vertices.size(),
                           indices.data(), indices.size());
}

}  // namespace lark
