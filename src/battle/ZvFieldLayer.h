// The layer that holds the battle field. Its screen shake and its freeze frames (the hit stop
// of a head shot) are drawing only: the layer never moves, so hit tests, touches, arrows and
// everything converted through it see the same field whether the effects run or not. A run
// with the effects therefore plays out exactly as one without them.
#pragma once

#include "engine/base/RandomStream.h"
#include "engine/scene/Node.h"

namespace lark {
class RenderTexture;
}

class ZvFieldLayer : public lark::Node {
  public:
    static ZvFieldLayer* create();

    /// The field itself (roles, arrows, map): what a freeze frame holds still.
    lark::Node* getField() const { return field_; }
    /// Effects drawn over the field; they keep moving through a freeze frame.
    lark::Node* getEffects() const { return effects_; }

    /// Shakes the picture by up to `points`, fading out over `seconds`. A stronger shake
    /// replaces a weaker one.
    void shake(float points, float seconds);
    /// Shows the field as it is drawn next for `frames` frames (then live again).
    void holdFrame(int frames);
    /// Ends both at once (a new stage, the effects switched off).
    void stopMotion();

    bool isShaking() const { return shakeLeft_ > 0.0f; }
    int getHeldFrames() const { return holdLeft_; }
    /// Where the picture is drawn now, relative to where the field is.
    lark::Vec2 getShakeOffset() const { return offset_; }

    void update(float dt) override;
    void visit(lark::Renderer& renderer, const lark::AffineTransform& parentTransform) override;

    ~ZvFieldLayer() override;

  protected:
    ZvFieldLayer() = default;
    bool init() override;

  private:
    void captureField(const lark::AffineTransform& transform);

    lark::Node* field_ = nullptr;
    lark::Node* effects_ = nullptr;
    lark::RenderTexture* still_ = nullptr;  // made on the first frame drawn
    float stillScale_ = 1.0f;               // its pixels per design point
    bool captured_ = false;
    int holdLeft_ = 0;
    float shakeStrength_ = 0.0f;
    float shakeTime_ = 0.0f;
    float shakeLeft_ = 0.0f;
    lark::Vec2 offset_;
    lark::RandomStream random_{0x5EEDu};
};
