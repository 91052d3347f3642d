/*
 * Makes autoreleased keyboard listeners whose handlers stay empty until someone sets them.
 */
#include "engine/event/EventListenerKeyboard.h"

namespace lark {

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* listener = new EventListenerKeyboard();
    listener->autorelease();
    return listener;
}

}  // namespace lark
