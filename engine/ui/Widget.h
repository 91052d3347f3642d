// The base of the touchable widgets (buttons, list rows, sliders, scrolling lists): a node that
// claims the touches landing on its content, reports them by phase and, inside a scrolling
// list, lets the list take over a touch that turns into a drag.
#pragma once

#include <functional>

#include "engine/scene/Node.h"

namespace lark {

class Event;
class EventListenerTouchOneByOne;
class Touch;

class Widget : public Node {
  public:
    /// Numbered as the game reads them: a touch began is 0.
    enum class TouchEventType { BEGAN = 0, MOVED = 1, ENDED = 2, CANCELED = 3 };
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;

    static Widget* create();
    bool init() override;

    void addTouchEventListener(TouchCallback callback) { touchCallback_ = std::move(callback); }
    /// A widget hears touches only when touch is enabled (off for a plain widget).
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    /// A disabled widget hears no touch and shows its disabled look.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    void setSwallowTouches(bool swallow);
    /// True while a finger is down on the widget and still over it.
    bool isHighlighted() const { return highlighted_; }

    /// The world point lies on the content and inside every scrolling list holding the widget.
    virtual bool hitTest(const Vec2& worldPoint) const;
    /// Scrolling lists say yes; their rows hand them touches that become drags.
    virtual bool isScrollContainer() const { return false; }
    /// A touch seen by a widget inside this container; the container may take it over and
    /// answer true for a move, which cancels the widget's press.
    virtual bool interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);

    ~Widget() override;

  protected:
    Widget() = default;
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    /// The press look changes (buttons show their pressed picture).
    virtual void onPressStateChanged() {}
    virtual void onEnabledChanged() {}
    void setHighlighted(bool highlighted);
    void reportTouch(TouchEventType type);
    /// The nearest scrolling list holding this widget, or null.
    Widget* scrollContainer() const;

  private:
    EventListenerTouchOneByOne* listener_ = nullptr;
    TouchCallback touchCallback_;
    bool touchEnabled_ = false;
    bool enabled_ = true;
    bool highlighted_ = false;
    bool swallow_ = true;
    bool pressCancelled_ = false;
};

}  // namespace lark
