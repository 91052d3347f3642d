/*
 * Delivers touches, keys, text, stick moves and focus loss to registered listeners. Each dispatch
 * picks the listeners of one type, sorts them by priority and draw order, and retains them while
 * handlers run. A touch is tracked by id from its beginning to its end or cancellation, and its
 * later phases reach only listeners that claimed it at the beginning. Registration holds one
 * reference to a listener until it is removed.
 */
#include "engine/event/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/event/Event.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

namespace lark {

namespace {
// Listeners are retained for the whole dispatch so a handler may remove any of them.
class RetainedList {
  public:
    explicit RetainedList(std::vector<EventListener*> listeners) : list_(std::move(listeners)) {
        for (EventListener* l : list_) {
            l->retain();
        }
    }
    ~RetainedList() {
        for (EventListener* l : list_) {
            l->release();
        }
    }
    // A copy would release the same listeners a second time.
    RetainedList(const RetainedList&) = delete;
    RetainedList& operator=(const RetainedList&) = delete;
    const std::vector<EventListener*>& get() const { return list_; }

  private:
    std::vector<EventListener*> list_;
};

// Asked right before each call rather than when the list is built, so a listener that an earlier
// handler removed, disabled or paused gets nothing. One bound to a node also needs that node to be
// running.
bool canHear(const EventListener* listener) {
    if (!listener->isRegistered() || !listener->isEnabled() || listener->isPaused()) {
        return false;
    }
    const Node* node = listener->getAssociatedNode();
    return !node || node->isRunning();
}
}  // namespace

EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    // A listener is registered once at a time; a second add, with either kind of priority, is
    // ignored until it is removed.
    if (!listener || !node || listener->registered_) {
        return;
    }
    listener->retain();
    listener->registered_ = true;
    // Nothing here retains the node, so its listeners must be removed before it is destroyed.
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    // A listener joins paused when its node is not running or the game has paused it.
    listener->paused_ =
        !node->isRunning() || Director::getInstance()->getScheduler()->isTargetPaused(node);
    listeners_.push_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener || listener->registered_) {
        return;
    }
    listener->retain();
    listener->registered_ = true;
    listener->node_ = nullptr;
    listener->fixedPriority_ = priority;
    listener->paused_ = false;
    listeners_.push_back(listener);
}

void EventDispatcher::unregister(EventListener* listener) {
    // The release comes last because it may delete the listener.
    listener->registered_ = false;
    listener->node_ = nullptr;
    listener->release();
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    auto found = std::find(listeners_.begin(), listeners_.end(), listener);
    if (found != listeners_.end()) {
        listeners_.erase(found);
        unregister(listener);
    }
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    // Matches are gathered first because removeEventListener erases from listeners_, which would
    // invalidate a loop over it.
    std::vector<EventListener*> removing;
    for (EventListener* l : listeners_) {
        if (l->node_ && (l->node_ == node || (recursive && l->node_->isInSubtreeOf(node)))) {
            removing.push_back(l);
        }
    }
    for (EventListener* l : removing) {
        removeEventListener(l);
    }
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener*> removing;
    // Swapping empties the member before any release runs, so code reached from a listener's
    // destruction finds an empty list.
    removing.swap(listeners_);
    for (EventListener* l : removing) {
        unregister(l);
    }
    // Touches under way are forgotten too; a later move or end for such an id finds no entry and
    // is dropped.
    for (auto& [id, touch] : touches_) {
        touch->release();
    }
    touches_.clear();
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    for (EventListener* l : listeners_) {
        // Fixed-priority listeners have no node, so pausing or resuming by target does not reach
        // them.
        if (l->node_ && (l->node_ == node || (recursive && l->node_->isInSubtreeOf(node)))) {
            l->paused_ = true;
        }
    }
}

// Clears the flag without looking at the node's state; canHear still refuses a listener whose node
// is not running.
void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    for (EventListener* l : listeners_) {
        if (l->node_ && (l->node_ == node || (recursive && l->node_->isInSubtreeOf(node)))) {
            l->paused_ = false;
        }
    }
}

std::vector<EventListener*> EventDispatcher::listenersInOrder(int type) const {
    std::unordered_map<const Node*, int> drawIndex;
    if (Scene* scene = Director::getInstance()->getRunningScene()) {
        // Numbers the nodes as they are drawn, so a higher index lies further on top.
        int index = 0;
        scene->walkInDrawOrder([&](Node* n) { drawIndex[n] = index++; });
    }
    std::vector<EventListener*> ordered;
    for (EventListener* l : listeners_) {
        if (int(l->getType()) == type) {
            ordered.push_back(l);
        }
    }
    // Node-bound listeners sit at priority 0, the top-most drawn first; listeners of one node
    // keep the order they were registered in.
    auto rank = [&drawIndex](const EventListener* l) {
        // A node outside the running scene ranks -1, behind every drawn node.
        auto found = l->node_ ? drawIndex.find(l->node_) : drawIndex.end();
        return found == drawIndex.end() ? -1 : found->second;
    };
    std::stable_sort(ordered.begin(), ordered.end(),
                     [&rank](const EventListener* a, const EventListener* b) {
                         if (a->fixedPriority_ != b->fixedPriority_) {
                             // Lower numbers go first: priority -1 comes before the node-bound
                             // listeners and 1 after them. Between two nodes, draw index 5 comes
                             // before 2.
                             return a->fixedPriority_ < b->fixedPriority_;
                         }
                         return a->node_ && b->node_ && rank(a) > rank(b);
                     });
    return ordered;
}

void EventDispatcher::dispatchTouch(TouchPhase phase, int touchId, const Vec2& location,
                                    const Vec2& locationInView) {
    Touch* touch = nullptr;
    if (phase == TouchPhase::BEGAN) {
        // The map holds one touch per id, so an entry left from before gives its reference back
        // first.
        if (auto stale = touches_.find(touchId); stale != touches_.end()) {
            stale->second->release();
            touches_.erase(stale);
        }
        touch = Touch::create(touchId, location, locationInView);
        // This is the map's own reference, dropped when the touch ends or is cancelled.
        touch->retain();
        touches_[touchId] = touch;
    } else {
        auto found = touches_.find(touchId);
        if (found == touches_.end()) {
            return;  // a move or end without a beginning
        }
        touch = found->second;
        touch->moveTo(location, locationInView);
    }
    // While input is disabled a touch is still tracked but nobody can claim it, so one that began
    // then stays unheard even after input is enabled again.
    if (enabled_) {
        RetainedList listeners(listenersInOrder(int(EventListener::Type::TOUCH_ONE_BY_ONE)));
        dispatchTouchTo(listeners.get(), phase, touch);
    }
    if (phase == TouchPhase::ENDED || phase == TouchPhase::CANCELLED) {
        touches_.erase(touchId);
        touch->release();
    }
}

void EventDispatcher::dispatchTouchTo(const std::vector<EventListener*>& listeners,
                                      TouchPhase phase, Touch* touch) {
    Event event(Event::Type::TOUCH);
    for (EventListener* base : listeners) {
        auto* listener = static_cast<EventListenerTouchOneByOne*>(base);
        bool hears = canHear(listener);
        if (phase == TouchPhase::BEGAN) {
            if (!hears || !listener->onTouchBegan) {
                continue;
            }
            event.setCurrentTarget(listener->node_);
            if (listener->onTouchBegan(touch, &event)) {
                listener->claimed_.insert(touch->getId());
                // A swallowing listener keeps the touch to itself; without swallowing, several
                // listeners can claim the same touch and each gets its later phases.
                if (listener->swallow_) {
                    return;
                }
            }
        } else {
            if (!listener->claimed_.contains(touch->getId())) {
                continue;
            }
            // The claim is cleared before the hearing test, so a listener paused in mid-touch does
            // not keep an id that a later touch may reuse.
            if (phase == TouchPhase::ENDED || phase == TouchPhase::CANCELLED) {
                listener->claimed_.erase(touch->getId());
            }
            if (!hears) {
                continue;
            }
            event.setCurrentTarget(listener->node_);
            const auto& handler = phase == TouchPhase::MOVED   ? listener->onTouchMoved
                                  : phase == TouchPhase::ENDED ? listener->onTouchEnded
                                                               : listener->onTouchCancelled;
            if (handler) {
                handler(touch, &event);
            }
            if (listener->swallow_) {
                return;
            }
        }
        if (event.isStopped()) {
            return;
        }
    }
}

void EventDispatcher::cancelAllTouches() {
    // The ids are copied first because each cancelled dispatch erases its entry from touches_.
    std::vector<int> ids;
    for (const auto& [id, touch] : touches_) {
        ids.push_back(id);
    }
    for (int id : ids) {
        Touch* touch = touches_[id];
        dispatchTouch(TouchPhase::CANCELLED, id, touch->getLocation(), touch->getLocationInView());
    }
}

// Runs the call on each listener that can hear and returns true once one stops the event. The cast
// holds because listenersInOrder picks by type.
template <typename Call>
bool EventDispatcher::dispatchToKeyboardListeners(const Call& call) {
    if (!enabled_) {
        return true;  // dropped: nobody else hears it either
    }
    RetainedList listeners(listenersInOrder(int(EventListener::Type::KEYBOARD)));
    Event event(Event::Type::KEYBOARD);
    for (EventListener* base : listeners.get()) {
        if (!canHear(base)) {
            continue;
        }
        event.setCurrentTarget(base->getAssociatedNode());
        call(*static_cast<EventListenerKeyboard*>(base), event);
        if (event.isStopped()) {
            return true;
        }
    }
    return false;
}

bool EventDispatcher::dispatchKey(bool pressed, int keyCode) {
    return dispatchToKeyboardListeners(
        [pressed, keyCode](EventListenerKeyboard& listener, Event& event) {
            const auto& handler = pressed ? listener.onKeyPressed : listener.onKeyReleased;
            if (handler) {
                handler(keyCode, &event);
            }
        });
}

void EventDispatcher::dispatchText(const std::string& text) {
    dispatchToKeyboardListeners([&text](EventListenerKeyboard& listener, Event& event) {
        if (listener.onTextInput) {
            listener.onTextInput(text, &event);
        }
    });
}

void EventDispatcher::dispatchStick(const Vec2& stick) {
    dispatchToKeyboardListeners([&stick](EventListenerKeyboard& listener, Event& event) {
        if (listener.onStickMoved) {
            listener.onStickMoved(stick, &event);
        }
    });
}

void EventDispatcher::dispatchFocusLost() {
    dispatchToKeyboardListeners([](EventListenerKeyboard& listener, Event& event) {
        if (listener.onFocusLost) {
            listener.onFocusLost(&event);
        }
    });
}

// Takes the first node-bound listener in dispatch order that can hear, or null if there is none.
// Fixed-priority listeners are passed over, even those that get keys earlier. No handler runs
// here, so the list needs no retaining.
Node* EventDispatcher::getKeyboardFocusTarget() const {
    for (EventListener* listener : listenersInOrder(int(EventListener::Type::KEYBOARD))) {
        if (listener->getAssociatedNode() && canHear(listener)) {
            return listener->getAssociatedNode();
        }
    }
    return nullptr;
}

}  // namespace lark
