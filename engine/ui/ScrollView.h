// A window onto a larger inner container that the finger drags along one axis, without
// bouncing past the ends. What lies outside the window is clipped away unless clipping is
// switched off (for a list inside a clipping node of its own).
#pragma once

#include <functional>

#include "engine/ui/Widget.h"

namespace lark {

class ClippingNode;
class DrawNode;

class ScrollView : public Widget {
  public:
    enum class Direction { VERTICAL, HORIZONTAL };
    enum class EventType {
        SCROLL_TO_TOP,
        SCROLL_TO_BOTTOM,
        SCROLL_TO_LEFT,
        SCROLL_TO_RIGHT,
        SCROLLING,
    };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    /// Finger travel before a touch counts as a drag rather than a tap.
    static constexpr float DRAG_THRESHOLD = 10.0f;

    static ScrollView* create();
    bool init() override;

    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }
    void setBounceEnabled(bool enabled) { bounceEnabled_ = enabled; }
    void setClippingEnabled(bool enabled);
    bool isClippingEnabled() const { return clippingEnabled_; }
    void addEventListener(EventCallback callback) { eventCallback_ = std::move(callback); }

    Node* getInnerContainer() const { return inner_; }
    /// Never smaller than the view; the shown part stays where it was when possible.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    void setContentSize(const Size& size) override;

    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    /// Moves the inner container, kept within its range.
    void setInnerPosition(const Vec2& position);
    /// How far a vertical view is scrolled down from the top of its inner container.
    float getScrolledFromTop() const;
    /// Scrolls a vertical view to that distance from the top, kept within its range.
    void scrollFromTop(float distance);
    /// Scrolls the least distance that brings `node` (inside the list) wholly into the window,
    /// as a drag would: the list's listener hears it scroll.
    void scrollToShow(const Node* node);

    bool isScrollContainer() const override { return true; }

    /// The mouse wheel turned `notches` (x to the right, y away from the player) with the
    /// pointer at `location` (design points): the top-most shown list under it in `root`
    /// scrolls. False when none lies there.
    static bool scrollUnder(Node* root, const Vec2& location, const Vec2& notches);
    /// How far one notch of the wheel scrolls a list, in points.
    static constexpr float WHEEL_STEP = 90.0f;
    bool interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

  protected:
    ScrollView() = default;
    ~ScrollView() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    /// A drag begins, moves, ends; the page view snaps to a page at the end.
    virtual void handlePress(const Vec2& location);
    virtual void handleMove(const Vec2& location);
    virtual void handleRelease(const Vec2& location);
    /// The wheel turned over this view: a list scrolls by WHEEL_STEP a notch, the way the
    /// page moves under a finger pushed the other way.
    virtual void turnWheel(const Vec2& notches);
    /// Moves the content by `step` as a finger's drag does, and tells the listener so.
    void dragContentBy(const Vec2& step);
    bool isDragging() const { return dragging_; }
    float getPressStart() const;
    Vec2 clampInner(const Vec2& position) const;
    void dispatchEvent(EventType type);

  private:
    float along(const Vec2& point) const;

    void updateStencil();

    ClippingNode* clipper_ = nullptr;
    DrawNode* stencil_ = nullptr;  // one reference
    Node* inner_ = nullptr;
    Direction direction_ = Direction::VERTICAL;
    EventCallback eventCallback_;
    Vec2 pressLocation_;
    Vec2 lastLocation_;
    bool pressed_ = false;
    bool dragging_ = false;
    bool bounceEnabled_ = false;
    bool clippingEnabled_ = true;
};

}  // namespace lark
