// Shows part of a sprite by a percentage: a radial sweep clockwise from twelve o'clock around
// a midpoint, or a bar that grows from a midpoint along the axes its change rate selects.
#pragma once

#include <vector>

#include "engine/action/ActionInterval.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace lark {

class Sprite;

class ProgressTimer : public Node, public Progressable {
  public:
    enum class Type { RADIAL, BAR };

    /// Null when `sprite` is null. The timer takes the sprite's size, colour and opacity.
    static ProgressTimer* create(Sprite* sprite);

    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }
    /// 0 shows nothing, 100 the whole sprite; values beyond are clamped.
    void setPercentage(float percentage) override;
    float getPercentage() const override { return percentage_; }
    /// Radial: the centre of the sweep. Bar: where the bar grows from. In 0-1 of the sprite.
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return midpoint_; }
    /// Bar only: 1 on an axis lets the bar grow along it, 0 keeps that axis whole.
    void setBarChangeRate(const Vec2& rate) { barChangeRate_ = rate; }
    const Vec2& getBarChangeRate() const { return barChangeRate_; }
    /// Radial: sweep counter-clockwise instead.
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    bool isReverseDirection() const { return reverse_; }
    Sprite* getSprite() const { return sprite_; }

    /// The shown part as a polygon in 0-1 of the sprite (a fan around the first point for
    /// the radial type; the four corners of a rectangle for the bar).
    std::vector<Vec2> visibleOutline() const;

    void draw(Renderer& renderer, const AffineTransform& transform) override;

    ~ProgressTimer() override;

  protected:
    ProgressTimer();

  private:
    std::vector<Vec2> radialOutline() const;
    std::vector<Vec2> barOutline() const;

    Sprite* sprite_ = nullptr;
    Type type_ = Type::RADIAL;
    float percentage_ = 0.0f;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1.0f, 1.0f};
    bool reverse_ = false;
};

}  // namespace lark
