// The actions that take time: movement, scale, rotation, fades, tints, jumps, delays, and the
// composites that run other actions one after another, together or repeatedly.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/action/Action.h"
#include "engine/base/Types.h"

namespace lark {

/// Moves by a delta; several moves on one node add up.
class MoveBy : public ActionInterval {
  public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    Vec2 delta_;
    Vec2 startPosition_;
    Vec2 previousPosition_;
};

class MoveTo : public MoveBy {
  public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;

  private:
    Vec2 endPosition_;
};

/// Parabolic hops: `jumps` arcs of `height` while moving by `delta`.
class JumpBy : public ActionInterval {
  public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    Vec2 delta_;
    float height_ = 0.0f;
    int jumps_ = 1;
    Vec2 startPosition_;
    Vec2 previousPosition_;
};

class JumpTo : public JumpBy {
  public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    void startWithTarget(Node* target) override;

  private:
    Vec2 endPosition_;
};

class ScaleTo : public ActionInterval {
  public:
    static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    float endX_ = 1.0f, endY_ = 1.0f;
    float startX_ = 1.0f, startY_ = 1.0f;
    float deltaX_ = 0.0f, deltaY_ = 0.0f;
};

/// Multiplies the scale the node has when the action starts.
class ScaleBy : public ScaleTo {
  public:
    static ScaleBy* create(float duration, float factor) {
        return create(duration, factor, factor);
    }
    static ScaleBy* create(float duration, float factorX, float factorY);
    void startWithTarget(Node* target) override;
};

/// Turns to an angle by the shorter way round.
class RotateTo : public ActionInterval {
  public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    float endAngle_ = 0.0f;
    float startAngle_ = 0.0f;
    float delta_ = 0.0f;
};

class RotateBy : public ActionInterval {
  public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    float delta_ = 0.0f;
    float startAngle_ = 0.0f;
};

class FadeTo : public ActionInterval {
  public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    uint8_t toOpacity_ = 255;
    uint8_t fromOpacity_ = 255;
};

class FadeIn : public FadeTo {
  public:
    static FadeIn* create(float duration);
};

class FadeOut : public FadeTo {
  public:
    static FadeOut* create(float duration);
};

class TintTo : public ActionInterval {
  public:
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    static TintTo* create(float duration, const Color3B& color) {
        return create(duration, color.r, color.g, color.b);
    }
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    Color3B to_;
    Color3B from_;
};

class TintBy : public ActionInterval {
  public:
    static TintBy* create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    int16_t deltaR_ = 0, deltaG_ = 0, deltaB_ = 0;
    Color3B from_;
};

class DelayTime : public ActionInterval {
  public:
    static DelayTime* create(float duration);
};

/// Runs its actions one after another; the time left over by one goes to the next.
class Sequence : public ActionInterval {
  public:
    /// Null entries are skipped, so `Sequence::create(a, b, nullptr)` also works.
    template <typename... Actions>
    static Sequence* create(Actions... actions) {
        return createWithVector(std::vector<FiniteTimeAction*>{actions...});
    }
    static Sequence* createWithVector(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ~Sequence() override;

  private:
    std::vector<FiniteTimeAction*> actions_;
    std::vector<double> startTimes_;
    size_t current_ = 0;
    bool currentStarted_ = false;
};

/// Runs its actions together; it lasts as long as the longest.
class Spawn : public ActionInterval {
  public:
    template <typename... Actions>
    static Spawn* create(Actions... actions) {
        return createWithVector(std::vector<FiniteTimeAction*>{actions...});
    }
    static Spawn* createWithVector(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ~Spawn() override;

  private:
    std::vector<FiniteTimeAction*> actions_;
    std::vector<bool> finished_;
};

/// Runs an action `times` times in a row.
class Repeat : public ActionInterval {
  public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ~Repeat() override;

  private:
    FiniteTimeAction* inner_ = nullptr;
    unsigned times_ = 1;
    unsigned completed_ = 0;
    bool innerStarted_ = false;
};

/// Runs an action again and again until it is stopped.
class RepeatForever : public ActionInterval {
  public:
    static RepeatForever* create(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    ActionInterval* getInnerAction() const { return inner_; }
    ~RepeatForever() override;

  private:
    ActionInterval* inner_ = nullptr;
};

/// What progress actions drive (the progress timer): a percentage from 0 to 100.
class Progressable {
  public:
    virtual ~Progressable() = default;
    virtual void setPercentage(float percentage) = 0;
    virtual float getPercentage() const = 0;
};

/// Drives a Progressable node's percentage; on any other node it does nothing.
class ProgressFromTo : public ActionInterval {
  public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    float from_ = 0.0f;
    float to_ = 100.0f;
    bool fromCurrent_ = false;
};

/// Progresses from the node's current percentage.
class ProgressTo : public ProgressFromTo {
  public:
    static ProgressTo* create(float duration, float toPercentage);
};

}  // namespace lark
