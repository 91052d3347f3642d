/*
 * Makes autoreleased touch listeners that start out not swallowing, with no touch claimed.
 */
#include "engine/event/EventListenerTouchOneByOne.h"

namespace lark {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* listener = new EventListenerTouchOneByOne();
    listener->autorelease();
    return listener;
}

}  // namespace lark
