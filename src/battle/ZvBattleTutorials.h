// The battle's two one-time tutorials, aiming and using items, each on a layer over the whole
// battle that pauses it until the player touches the screen. The scene offers the aiming one
// at each second's tick and the items one when the bag has opened with an item; it is told
// how to pause and resume the battle.
#pragma once

#include <functional>

#include "engine/base/Types.h"

namespace lark {
class Event;
class Layer;
class Node;
class Touch;
}  // namespace lark

class ZvBattleTutorials {
  public:
    /// The layers go into `host` (the scene); the pending flags come from the player's save.
    void attach(lark::Node* host, const lark::Size& win);
    std::function<void()> pauseBattle;
    std::function<void()> resumeBattle;

    /// Opens the aiming tutorial if the player has not seen it yet.
    void offerAimTutorial();
    /// Opens the items tutorial, pointing at the slot at `slotPos`, if not seen yet.
    void offerPropsTutorial(const lark::Vec2& slotPos);

    void openTechLayer();
    void closeTechLayer();
    bool onTechLayerTouchBegan(lark::Touch* touch, lark::Event* event);
    void showTechAimOp();
    void showTechPropsOp(const lark::Vec2& slotPos);
    bool hasTechLayer() const { return techLayer_ != nullptr; }
    /// The tutorial shown now, or null.
    lark::Layer* getTechLayer() const { return techLayer_; }

  private:
    lark::Node* host_ = nullptr;
    float winWidth_ = 640.0f;
    float winHeight_ = 1136.0f;
    lark::Layer* techLayer_ = nullptr;
    bool aimTechPending_ = false;
    bool propsTechPending_ = false;
};
