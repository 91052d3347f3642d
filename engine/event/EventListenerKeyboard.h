// Hears keys (codes of EventKeyboard.h; the back key is KEY_CODE_BACK), typed text, and a game
// controller: its buttons come as keys, its left stick through onStickMoved.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Types.h"
#include "engine/event/EventListener.h"

namespace lark {

class Event;

class EventListenerKeyboard : public EventListener {
  public:
    static EventListenerKeyboard* create();

    std::function<void(int keyCode, Event*)> onKeyPressed;
    std::function<void(int keyCode, Event*)> onKeyReleased;
    /// Characters typed (UTF-8), for text fields.
    std::function<void(const std::string& text, Event*)> onTextInput;
    /// The left stick moved: x and y from −1 to 1, y up as in the scene, (0, 0) at rest.
    std::function<void(const Vec2& stick, Event*)> onStickMoved;
    /// The window lost the keyboard to another one (its keys held are let go as usual).
    std::function<void(Event*)> onFocusLost;

  private:
    EventListenerKeyboard() : EventListener(Type::KEYBOARD) {}
};

}  // namespace lark
