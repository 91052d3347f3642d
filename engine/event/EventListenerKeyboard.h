// Hears keys (codes of EventKeyboard.h; the back key is KEY_CODE_BACK) and typed text.
#pragma once

#include <functional>
#include <string>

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

  private:
    EventListenerKeyboard() : EventListener(Type::KEYBOARD) {}
};

}  // namespace lark
