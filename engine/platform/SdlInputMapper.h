// Turns SDL's device events into the engine's input events: the left mouse button is one
// touch, the mouse wheel a wheel turn, fingers are touches, Escape / Backspace / the phone's back
// key are the back key; letters, digits, Space, Enter and the arrows are keys; a game controller's
// buttons are keys (EventKeyboard.h says which) and its left stick a stick.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "engine/base/Types.h"
#include "engine/platform/Backend.h"

namespace lark {

class SdlInputMapper {
  public:
    /// The engine's key code for the back key (Escape, Backspace and the phone's back key).
    static constexpr int kKeyCodeBack = 6;

    /// Touch points arrive in window pixels; fingers in 0-1 of the window.
    void setWindowSize(Size windowSize) { windowSize_ = windowSize; }
    /// Maps a point in window pixels to the point the director expects (identity by default).
    void setPointMapping(std::function<Vec2(Vec2)> mapping) { mapPoint_ = std::move(mapping); }

    /// While the player types into a text field, Backspace deletes instead of going back.
    void setTyping(bool typing) { typing_ = typing; }

    /// The engine event for `event`, or nothing when the engine does not care about it.
    std::optional<InputEvent> translate(const SDL_Event& event);
    /// What a window event means to the game, in order: a touch cancelled, the keyboard lost,
    /// the background left or entered (minimised and restored).
    std::vector<InputEvent> translateWindow(const SDL_WindowEvent& window);
    /// Ends every touch in progress (the window lost the pointer).
    std::optional<InputEvent> cancelMouseTouch();
    /// A controller went away: whatever it held is let go and its stick is at rest.
    std::vector<InputEvent> releaseController();

    /// A stick pushed less than this far counts as at rest: sticks never rest at 0 exactly.
    static constexpr float kStickDeadZone = 0.15f;
    /// The trigger counts as pulled past this and as let go below kTriggerLetGo.
    static constexpr float kTriggerPulled = 0.5f;
    static constexpr float kTriggerLetGo = 0.3f;

  private:
    std::optional<InputEvent> touch(InputEvent::Kind kind, int id, Vec2 windowPoint) const;
    std::optional<InputEvent> translateKey(const SDL_KeyboardEvent& key) const;
    std::optional<InputEvent> translateFinger(const SDL_TouchFingerEvent& finger);
    std::optional<InputEvent> translateWheel(const SDL_MouseWheelEvent& wheel) const;
    std::optional<InputEvent> translateControllerButton(const SDL_ControllerButtonEvent& button);
    std::optional<InputEvent> translateControllerAxis(const SDL_ControllerAxisEvent& axis);
    std::optional<InputEvent> padKey(bool pressed, int keyCode);
    std::optional<InputEvent> lifecycle(InputEvent::Kind kind);
    std::optional<InputEvent> loseFocus();

    Size windowSize_{1, 1};
    std::function<Vec2(Vec2)> mapPoint_;
    bool typing_ = false;
    bool inBackground_ = false;
    bool focused_ = true;  ///< a new window has the keyboard
    bool mouseDown_ = false;
    Vec2 lastMousePoint_;
    std::map<SDL_FingerID, int> fingerIds_;
    int nextFingerId_ = 1;
    Vec2 stickRaw_;  ///< the left stick as the device reports it, −1 to 1
    Vec2 stickSent_;
    bool triggerPulled_ = false;
    std::set<int> padKeysDown_;
};

}  // namespace lark
