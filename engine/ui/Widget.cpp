/*
 * Gives a scene node touch handling: a press highlights it, may be cancelled, and is reported to a
 * callback. setTouchEnabled creates and drops the listener that feeds the four onTouch methods.
 * These also pass the touch to the nearest scrolling ancestor, which can take it over;
 * pressCancelled_ remembers that until the next press. From then on moves serve the list alone,
 * and the callback has had its CANCELED.
 */
#include "engine/ui/Widget.h"

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/scene/Director.h"

namespace lark {

namespace {
// Tests the content box in the node's own space, so the node's scale, rotation and anchor are
// accounted for.
bool contentContains(const Node* node, const Vec2& worldPoint) {
    Vec2 local = node->convertToNodeSpace(worldPoint);
    const Size& size = node->getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(local);
}

// A hidden widget, or one inside a hidden node, takes no touch.
bool isShownOnScreen(const Node* node) {
    for (const Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible()) {
            return false;
        }
    }
    return true;
}
}  // namespace

Widget* Widget::create() {
    auto* widget = new Widget();
    widget->init();
    widget->autorelease();
    return widget;
}

bool Widget::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

Widget::~Widget() {
    if (listener_) {
        // The listener's lambdas hold a bare this pointer, so it has to leave the dispatcher
        // before the widget is gone.
        Director::getInstance()->getEventDispatcher()->removeEventListener(listener_);
        listener_->release();
    }
}

void Widget::setTouchEnabled(bool enabled) {
    // A repeated call must not register a second listener, or release one that is no longer there.
    if (enabled == touchEnabled_) {
        return;
    }
    touchEnabled_ = enabled;
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (!enabled) {
        dispatcher->removeEventListener(listener_);
        listener_->release();
        listener_ = nullptr;
        return;
    }
    listener_ = EventListenerTouchOneByOne::create();
    listener_->retain();
    listener_->setSwallowTouches(swallow_);
    listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    dispatcher->addEventListenerWithSceneGraphPriority(listener_, this);
}

void Widget::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) {
        highlighted_ = false;
    }
    onEnabledChanged();
}

void Widget::setSwallowTouches(bool swallow) {
    // Stored as well as passed on, for a listener that setTouchEnabled makes later.
    swallow_ = swallow;
    if (listener_) {
        listener_->setSwallowTouches(swallow);
    }
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted != highlighted_) {
        highlighted_ = highlighted;
        onPressStateChanged();
    }
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    if (!contentContains(this, worldPoint)) {
        return false;
    }
    // With lists inside lists, the point must lie in the window of every enclosing one, not just
    // the nearest.
    for (Widget* list = scrollContainer(); list; list = list->scrollContainer()) {
        if (!contentContains(list, worldPoint)) {
            return false;  // scrolled out of the list's window
        }
    }
    return true;
}

Widget* Widget::scrollContainer() const {
    // Starts at the parent, so a list finds the list around it and never itself.
    for (Node* n = getParent(); n; n = n->getParent()) {
        if (auto* widget = dynamic_cast<Widget*>(n); widget && widget->isScrollContainer()) {
            return widget;
        }
    }
    return nullptr;
}

bool Widget::interceptTouchEvent(TouchEventType, Widget*, Touch*) {
    return false;
}

void Widget::reportTouch(TouchEventType type) {
    if (touchCallback_) {
        retain();  // the callback may remove this widget
        touchCallback_(this, type);
        release();
    }
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    if (!enabled_ || !touchEnabled_ || !isShownOnScreen(this) || !hitTest(touch->getLocation())) {
        return false;
    }
    // Clears what an earlier press, taken over by a list, left behind.
    pressCancelled_ = false;
    setHighlighted(true);
    if (Widget* list = scrollContainer()) {
        // Tells the list where the press began, which a ScrollView needs to measure the drag,
        // before the callback gets to run.
        list->interceptTouchEvent(TouchEventType::BEGAN, this, touch);
    }
    reportTouch(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    Widget* list = scrollContainer();
    if (pressCancelled_) {
        if (list) {  // the list keeps following the finger
            list->interceptTouchEvent(TouchEventType::MOVED, this, touch);
        }
        return;
    }
    if (list && list->interceptTouchEvent(TouchEventType::MOVED, this, touch)) {
        pressCancelled_ = true;  // the list scrolls now; this press is over
        setHighlighted(false);
        reportTouch(TouchEventType::CANCELED);
        return;
    }
    // The highlight follows the finger off the widget and back on; its last state decides how the
    // press ends.
    setHighlighted(hitTest(touch->getLocation()));
    reportTouch(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    Widget* list = scrollContainer();
    // Done before the check below, so a list that took the touch over still gets its release and
    // ends its drag.
    if (list) {
        list->interceptTouchEvent(TouchEventType::ENDED, this, touch);
    }
    if (pressCancelled_) {
        return;
    }
    // Copied before the highlight is cleared: a press still highlighted reports ENDED, otherwise
    // CANCELED.
    bool inside = highlighted_;
    setHighlighted(false);
    reportTouch(inside ? TouchEventType::ENDED : TouchEventType::CANCELED);
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    if (Widget* list = scrollContainer()) {
        list->interceptTouchEvent(TouchEventType::CANCELED, this, touch);
    }
    // A press that a list took over has already reported CANCELED and must not do so twice.
    if (!pressCancelled_) {
        setHighlighted(false);
        reportTouch(TouchEventType::CANCELED);
    }
}

}  // namespace lark
