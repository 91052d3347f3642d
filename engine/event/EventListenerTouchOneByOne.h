// Hears touches one at a time. A touch goes on to moved/ended only for the listeners whose
// began handler returned true; a swallowing listener keeps it from the listeners below.
#pragma once

#include <functional>
#include <set>

#include "engine/event/EventListener.h"

namespace lark {

class Touch;
class Event;

class EventListenerTouchOneByOne : public EventListener {
  public:
    static EventListenerTouchOneByOne* create();

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

  private:
    friend class EventDispatcher;
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) {}

    bool swallow_ = false;
    std::set<int> claimed_;  // ids of the touches this listener took
};

}  // namespace lark
