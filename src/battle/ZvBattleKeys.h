// The battle played with the keyboard or a game controller. The arrows or WASD (or the D-pad)
// steer the aim mark as the wheel pushed to its rim does, the left stick as the wheel pushed
// as far as the stick is; Space, Enter, A or the right trigger draw while held and shoot when
// let go; 1 to 9 use the bag's items at the aim mark, the shoulder buttons pick an item and X
// uses it there; P and Start pause. The scene hands it the keys and the stick while a battle
// is being played and calls it every frame.
#pragma once

#include <functional>
#include <set>

#include "engine/base/Types.h"

class ZvAimControl;
class ZvItemBag;

class ZvBattleKeys {
  public:
    ZvBattleKeys(ZvAimControl& aim, ZvItemBag& bag) : aim_(aim), bag_(bag) {}

    /// P or Start: the battle pauses.
    std::function<void()> onPause;
    /// A key went down; true when the battle used it, so nothing else hears it.
    bool keyPressed(int keyCode);
    bool keyReleased(int keyCode);
    /// The stick, x and y from −1 to 1 (y up).
    void stickMoved(const lark::Vec2& stick) { stick_ = stick; }
    /// One frame: unless a finger steers the wheel, the held keys or the stick steer.
    void update(bool fingerOnWheel);
    /// A key or button that draws is held.
    bool isDrawHeld() const { return !drawKeys_.empty(); }
    /// Nothing is held any more (the battle ended without seeing the keys go up).
    void releaseAll();
    /// The same while the battle goes on after a pause that took the keys: a draw they held
    /// is let go unshot, the bow eased back to loaded.
    void cancelAll();

    static bool isDrawKey(int keyCode);

  private:
    ZvAimControl& aim_;
    ZvItemBag& bag_;
    std::set<int> drawKeys_;
    std::set<int> steerKeys_;
    lark::Vec2 stick_;
    bool steering_ = false;
};
