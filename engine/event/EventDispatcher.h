// Hands touches and keys to the listeners: fixed priorities below zero first, then the
// listeners bound to nodes from the top-most drawn node down, then fixed priorities above zero.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace lark {

class EventListener;
class Node;
class Touch;

class EventDispatcher {
  public:
    enum class TouchPhase { BEGAN, MOVED, ENDED, CANCELLED };

    /// The listener hears events while `node` is in the running scene and not paused.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    /// Lower priorities hear first; 0 is reserved for the node-bound listeners.
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);
    /// A disabled dispatcher drops every event.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    /// `location` in design points, `locationInView` in window pixels.
    void dispatchTouch(TouchPhase phase, int touchId, const Vec2& location,
                       const Vec2& locationInView);
    /// True when a listener kept the key (stopped its propagation).
    bool dispatchKey(bool pressed, int keyCode);
    void dispatchText(const std::string& text);
    void dispatchStick(const Vec2& stick);
    void dispatchFocusLost();
    /// The node of the top-most keyboard listener that hears now: the object the back key
    /// goes to (null when none does).
    Node* getKeyboardFocusTarget() const;
    /// Ends every touch in progress as cancelled (the scene is going away).
    void cancelAllTouches();

    ~EventDispatcher();

  private:
    std::vector<EventListener*> listenersInOrder(int type) const;
    void dispatchTouchTo(const std::vector<EventListener*>& listeners, TouchPhase phase,
                         Touch* touch);
    void unregister(EventListener* listener);
    /// True when a listener stopped the event.
    template <typename Call>
    bool dispatchToKeyboardListeners(const Call& call);

    std::vector<EventListener*> listeners_;  // in order of registration
    std::map<int, Touch*> touches_;          // touches in progress by id
    bool enabled_ = true;
};

}  // namespace lark
