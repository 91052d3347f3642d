// Plays battles with the real controls, as a person would: a device wrapper that adds the
// touches (or, on the keyboard, the keys) of an automatic player to the device's own input,
// so that a recording of an autoplayed battle replays exactly without it.
#pragma once

#include <deque>
#include <memory>
#include <set>

#include "engine/app/ForwardingBackend.h"

class ZvPlayScene;
class ZvRoleObj;

class ZvAutoPlayer : public lark::ForwardingBackend {
  public:
    /// With `keyboard` it plays by keys alone: it steers with the arrows, draws with Space,
    /// uses no items (they would need the aim on the group first) and leaves the result page
    /// by walking its buttons.
    explicit ZvAutoPlayer(std::unique_ptr<lark::Backend> device, bool keyboard = false);

    bool pollEvent(lark::InputEvent& event) override;

    /// Decides this frame's touches for the scene shown now (called once per frame).
    void think();
    /// True once a battle has ended and the player has left it.
    bool hasLeftBattle() const { return leftBattle_; }

  private:
    enum class Plan { Idle, Aiming, BagOpening, BagHolding, BagDragging };

    void playBattle(ZvPlayScene* scene);
    void finishBattle(ZvPlayScene* scene);
    void aim(ZvPlayScene* scene);
    bool startBagUse(ZvPlayScene* scene);
    void continueBagUse(ZvPlayScene* scene);
    /// The nearest threat that can be hit, and where to aim at it.
    bool chooseTarget(ZvPlayScene* scene, ZvRoleObj*& target, lark::Vec2& point) const;
    /// Whether an obstacle in front of `role` covers `point` (window coordinates).
    bool isCovered(ZvPlayScene* scene, ZvRoleObj* role, const lark::Vec2& point) const;
    /// Where to aim at `role` on the screen: its head when the aim can hold it, else its body.
    bool aimPointOf(ZvPlayScene* scene, ZvRoleObj* role, lark::Vec2& point) const;
    bool groupCentre(ZvPlayScene* scene, lark::Vec2& centre) const;
    bool readyToRelease(ZvPlayScene* scene, float miss, ZvRoleObj* target) const;

    void pushTouch(lark::InputEvent::Kind kind, const lark::Vec2& designPoint);
    void touchDown(const lark::Vec2& designPoint);
    void touchMove(const lark::Vec2& designPoint);
    void touchUp();
    void tap(const lark::Vec2& designPoint);
    void pushKey(int keyCode, bool pressed);
    /// Holds exactly the arrows towards `delta` that more than `step` of it lies along.
    void steerKeys(const lark::Vec2& delta, float step);
    /// Walks the result page's buttons to the one at `target` and presses it; true once done.
    bool pressButtonAt(const lark::Vec2& target);
    lark::Vec2 toWindow(const lark::Vec2& designPoint) const;

    std::deque<lark::InputEvent> queued_;
    unsigned lastFrame_ = ~0u;
    bool fingerDown_ = false;
    lark::Vec2 fingerAt_;
    lark::Vec2 wheelCentre_;
    Plan plan_ = Plan::Idle;
    int planFrames_ = 0;
    int waitFrames_ = 0;
    int bagIndex_ = -1;
    lark::Vec2 bagTarget_;
    unsigned lastBagUseFrame_ = 0;
    ZvRoleObj* lastTarget_ = nullptr;
    lark::Vec2 lastTargetPos_;
    lark::Vec2 targetVelocity_;
    bool leftBattle_ = false;
    bool pendingTapUp_ = false;
    bool keyboard_ = false;
    std::set<int> heldKeys_;
};
