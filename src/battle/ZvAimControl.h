// The aim control: the control wheel under the finger, the aim focus and its mark, the bow
// with its poses and timings, and the shot that makes an arrow. The scene tells it when the
// wheel finger goes down, moves and lifts, and when a frame passes; it spends the tally's
// arrows and puts each arrow it shoots on the field, with the arrow delegate it is given.
#pragma once

#include <functional>

#include "battle/ZvAimFigures.h"
#include "engine/base/Types.h"

namespace lark {
class Node;
class ProgressTimer;
class Sprite;
}  // namespace lark

class ZvArrowDelegate;
class ZvBattleField;
struct ZvBattleTally;

/// The bow's states.
enum BOW_STATES {
    BOW_STATE_IDLE = 0,
    BOW_STATE_LOADING = 1,
    BOW_STATE_LOADED = 2,
    BOW_STATE_DRAWN = 3,
    BOW_STATE_RELEASED = 4,
};

class ZvAimControl {
  public:
    ZvAimControl(ZvBattleField& field, ZvBattleTally& tally) : field_(field), tally_(tally) {}

    /// Builds the aim mark, the bow and the wheel into `host`, which also runs the second
    /// arrow of a double shot (so it waits while the battle is paused).
    void build(lark::Node* host, const lark::Size& win);
    void setArrowDelegate(ZvArrowDelegate* delegate) { arrowDelegate_ = delegate; }
    /// Called after each shot, when the arrows left may have changed.
    std::function<void()> onArrowsChanged;

    /// A new stage: the figures from the player's attributes, the aim at the middle.
    void startStage(bool freeMode);
    /// Whether a finger is on the wheel now (a loaded bow then draws at once).
    void setWheelHeld(bool held) { wheelHeld_ = held; }
    /// A finger came down on the field: the wheel opens under it and a loaded bow draws.
    void wheelDown(const lark::Vec2& p);
    /// The finger lifted: the wheel closes and a drawn bow shoots.
    void wheelUp();
    /// A key or button that draws went down: a loaded bow draws, as under a finger on the
    /// wheel, but no wheel shows.
    void drawDown();
    /// It was let go: a drawn bow shoots.
    void drawUp();
    /// Steering without the wheel (keys, a stick): the focus moves towards `angle` (degrees,
    /// as the wheel's) as fast as the wheel pushed to `push` (0 to 1) of its reach moves it.
    void steer(float angle, float push);
    /// The touch on the wheel was taken away: the wheel goes, a drawn bow eases back unshot.
    void wheelCancelled();
    /// The draw was let go without a release (its key is never heard going up): a drawn bow
    /// eases back to loaded, unshot.
    void drawCancelled();
    /// One frame of aiming: the focus follows the wheel, the draw goes on.
    void update(float dt);
    void pauseBow();
    void resumeBow();

    void showCtlWheel(const lark::Vec2& p);
    void onControlWheel(const lark::Vec2& p);
    void hideCtlWheel();
    void onUpdateCtl(float dt);
    void updateAimMoveSpeed();
    void moveAimFocusTo(const lark::Vec2& p);
    void updateAimMark();
    void resetPlayerBow();
    void actLoadArrow();
    void actLoadArrowDone();
    void actAimming();
    void actShootTag();
    void actShootTagDone();
    void shootOnPos(const lark::Vec2& target, float power);

    int getBowState() const { return bowState_; }
    const lark::Vec2& getAimFocus() const { return aimFocus_; }
    float getSteadiness() const { return steadiness_; }
    float getAimSpeed() const { return aimSpeed_; }
    float getAimTime() const { return aimTime_; }
    const ZvAimFigures& getAimFigures() const { return figures_; }
    lark::Node* getControlWheel() const;
    /// Where the bow's arrows leave from, in window coordinates.
    lark::Vec2 getShotStart() const;
    /// How far the wheel ball travels from the wheel's centre: the full push.
    float getWheelReach() const;

  private:
    void buildBow();
    void buildWheel();
    void resetAimFigures();

    ZvBattleField& field_;
    ZvBattleTally& tally_;
    ZvArrowDelegate* arrowDelegate_ = nullptr;
    lark::Node* host_ = nullptr;
    float winWidth_ = 640.0f;
    float winHeight_ = 1136.0f;
    bool freeMode_ = false;

    lark::Node* aimMark_ = nullptr;
    lark::Sprite* aimPieces_[4] = {nullptr, nullptr, nullptr, nullptr};
    lark::Sprite* wheelMark_ = nullptr;
    lark::Node* bow_ = nullptr;
    lark::Sprite* bowBody_ = nullptr;
    lark::Sprite* bowString_ = nullptr;
    lark::Sprite* nockedArrow_ = nullptr;
    lark::Sprite* controlWheel_ = nullptr;
    lark::ProgressTimer* powerRing_ = nullptr;
    lark::Sprite* wheelBall_ = nullptr;

    ZvAimFigures figures_;
    float attrStr_ = 0.0f;
    float attrAccr_ = 0.0f;
    float attrCtrl_ = 0.0f;
    int bowState_ = BOW_STATE_IDLE;
    lark::Vec2 aimFocus_;
    float aimTime_ = 0.0f;
    float steadiness_ = 0.0f;
    float aimSpeed_ = 200.0f;
    float wheelAngle_ = 0.0f;
    float wheelSpeed_ = 0.0f;
    bool wheelHeld_ = false;
};
