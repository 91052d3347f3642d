// One arrow shot by the player: flies an arc to its aim point while its depth grows step by
// step, asking the battle for a hit test at every step, and ends in one of five ways.
#pragma once

#include "battle/ZvArrowDelegate.h"
#include "engine/scene/Sprite.h"

/// The states of an arrow; no state has the value 2.
enum ARROW_STATES {
    ARROW_STATE_IDLE = 0,
    ARROW_STATE_FLYING = 1,
    ARROW_STATE_FADING = 3,
    ARROW_STATE_DONE = 4,
};

class ZvArrow : public lark::Sprite {
  public:
    static ZvArrow* createArrow();

    virtual ARROW_STATES getCurState() const { return curState_; }
    virtual void setCurState(ARROW_STATES state) { curState_ = state; }
    virtual ZvArrowDelegate* getDelegate() const { return delegate_; }
    virtual void setDelegate(ZvArrowDelegate* delegate) { delegate_ = delegate; }
    virtual int getDamageVal() const { return damageVal_; }
    virtual void setDamageVal(int damage) { damageVal_ = damage; }

    void setCurPos(const lark::Vec2& pos);
    const lark::Vec2& getCurPos() const { return curPos_; }
    void setCurPosZ(float z) { curPosZ_ = z; }
    float getCurPosZ() const { return curPosZ_; }
    float getTargetZ() const { return targetZ_; }
    const lark::Vec2& getTarget() const { return target_; }
    float getFlightTime() const { return flightTime_; }

    /// Launches the arrow from `start` towards `target`; a blocked shot lands at once.
    void shootOut(const lark::Vec2& start, const lark::Vec2& target, float speed, float rotation,
                  bool blocked);
    /// One depth step and one hit test.
    void checkCollid();
    void flyDown();
    void flyOver();
    /// Nothing was hit: the arrow lands, or vanishes beyond the horizon.
    void outShoot();
    /// The arrow sticks in a map shape at `depth`.
    void voidShoot(int depth);
    /// The arrow glances off `node` at `p` (in the node's space).
    void voidShootOnTag(lark::Node* node, const lark::Vec2& p);
    /// The arrow struck its target and vanishes.
    void shootOnTag();
    void arrowFadeOut();
    void removeArrow();
    /// Whether the arrow has reached `depth`.
    bool isZinArea(int depth) const { return static_cast<float>(depth) <= curPosZ_; }
    void updateViewOrder(bool reorder);

  protected:
    ZvArrow() = default;
    bool initArrow();

  private:
    bool isFlying() const { return curState_ == ARROW_STATE_FLYING; }
    void showFrame(const char* frameName);
    void scheduleNextStep();

    ARROW_STATES curState_ = ARROW_STATE_IDLE;
    ZvArrowDelegate* delegate_ = nullptr;
    int damageVal_ = 0;
    lark::Vec2 curPos_;
    float curPosZ_ = 0.0f;
    float zSpeed_ = 0.0f;
    lark::Vec2 target_;
    float targetZ_ = 0.0f;
    float flightTime_ = 0.0f;
    float stepTime_ = 0.1f;
};
