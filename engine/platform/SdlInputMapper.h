// Turns SDL's device events into the engine's input events: the left mouse button is one
// touch, fingers are touches, Escape / Backspace / the phone's back key are the back key.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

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
    /// Ends every touch in progress (the window lost the pointer).
    std::optional<InputEvent> cancelMouseTouch();

  private:
    std::optional<InputEvent> touch(InputEvent::Kind kind, int id, Vec2 windowPoint) const;
    std::optional<InputEvent> translateKey(const SDL_KeyboardEvent& key) const;
    std::optional<InputEvent> translateFinger(const SDL_TouchFingerEvent& finger);
    std::optional<InputEvent> lifecycle(InputEvent::Kind kind);

    Size windowSize_{1, 1};
    std::function<Vec2(Vec2)> mapPoint_;
    bool typing_ = false;
    bool inBackground_ = false;
    bool mouseDown_ = false;
    Vec2 lastMousePoint_;
    std::map<SDL_FingerID, int> fingerIds_;
    int nextFingerId_ = 1;
};

}  // namespace lark
