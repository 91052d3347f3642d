// Where the battle's input goes. A finger down on the bag drags or taps the bag's items, any
// other finger steers the control wheel; keys and the stick go to the battle's keys while the
// stage is played and nothing covers the field; the back key closes a tutorial card or pauses.
// It follows one finger at a time, and tells the aim control whether the wheel is held.
#pragma once

#include <functional>

#include "engine/base/Types.h"

namespace lark {
class Event;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Node;
class Touch;
}  // namespace lark

class ZvAimControl;
class ZvBattleKeys;
class ZvItemBag;

class ZvBattleInput {
  public:
    ZvBattleInput(ZvAimControl& aim, ZvItemBag& bag, ZvBattleKeys& keys)
        : aim_(aim), bag_(bag), keys_(keys) {}
    ZvBattleInput(const ZvBattleInput&) = delete;
    ZvBattleInput& operator=(const ZvBattleInput&) = delete;
    ~ZvBattleInput();

    /// The stage is being played (not before its start nor after its end).
    std::function<bool()> isPlaying;
    /// A tutorial card or the title curtain covers the field: touches are claimed and ignored.
    std::function<bool()> isCovered;
    /// The back key was let go.
    std::function<void()> onBack;
    /// The player turned to another window (or minimised this one) while the stage is played,
    /// the title curtain or a tutorial card over it or not.
    std::function<void()> onAway;

    /// Registers the key and touch listeners on the battle scene.
    void attach(lark::Node* scene);
    /// The battle's key listener, which the pause and result overlays switch off while shown.
    lark::EventListenerKeyboard* keyListener() const { return keyListener_; }

    /// One frame before the aim moves: the held keys or the stick steer unless a finger does.
    void steer();
    /// One frame after the aim moved: an item held on the bag follows the finger.
    void dragBag(float dt);
    /// The finger and every key are let go without acting (a stage ends or starts again).
    void releaseAll();
    /// Every key is let go: while paused their release is never heard, so a draw they held
    /// eases back unshot.
    void releaseKeys();

    bool touchBegan(lark::Touch* touch);
    void touchMoved(lark::Touch* touch);
    void touchEnded();
    /// The system took the touch away (a call, the window losing focus): the touch ends as a
    /// release would, but nothing is shot or thrown.
    void touchCancelled();

  private:
    bool playing() const { return isPlaying && isPlaying(); }
    bool covered() const { return isCovered && isCovered(); }
    bool isTakingKeys() const { return playing() && !covered(); }
    bool fingerOnWheel() const { return touchActive_ && !bagTouch_; }
    /// `touch` is the finger the battle follows now.
    bool isFollowing(const lark::Touch* touch) const;
    /// Tells the aim control whether a finger or a draw key holds the wheel now.
    void syncWheelHeld();
    void registerKeys(lark::Node* scene);
    void registerTouches(lark::Node* scene);

    ZvAimControl& aim_;
    ZvItemBag& bag_;
    ZvBattleKeys& keys_;
    bool touchActive_ = false;
    int touchId_ = 0;
    bool bagTouch_ = false;
    lark::Vec2 touchPos_;
    lark::EventListenerKeyboard* keyListener_ = nullptr;
    lark::EventListenerTouchOneByOne* touchListener_ = nullptr;
};
