/*
 * Shows part of a larger node through a clipping window and moves that node along one axis.
 * Touches arrive on the view itself or, through interceptTouchEvent, from widgets inside it; both
 * routes meet in handlePress, handleMove and handleRelease, which subclasses can override. Drags,
 * wheel turns and scrollToShow go through dragContentBy, which tells the listener, while the jump
 * methods use setInnerPosition, which does not. Both clamp the position, so the content cannot be
 * pulled past its ends.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/event/Touch.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/DrawNode.h"

namespace lark {

ScrollView* ScrollView::create() {
    auto* view = new ScrollView();
    view->init();
    view->autorelease();
    return view;
}

bool ScrollView::init() {
    Widget::init();
    setAnchorPoint(Vec2::ZERO);
    stencil_ = DrawNode::create();
    // The view's own reference keeps the stencil alive while setClippingEnabled(false) has taken
    // it from the clipper, so clipping can be switched on again.
    stencil_->retain();
    clipper_ = ClippingNode::create(stencil_);
    addChild(clipper_);
    inner_ = Node::create();
    clipper_->addChild(inner_);
    setTouchEnabled(true);
    return true;
}

ScrollView::~ScrollView() {
    if (stencil_) {
        stencil_->release();
    }
}

void ScrollView::setClippingEnabled(bool enabled) {
    clippingEnabled_ = enabled;
    clipper_->setStencil(enabled ? stencil_ : nullptr);
}

void ScrollView::updateStencil() {
    const Size& size = getContentSize();
    stencil_->clear();
    stencil_->drawSolidRect(Vec2::ZERO, Vec2(size.width, size.height), Color4F{1, 1, 1, 1});
}

const Size& ScrollView::getInnerContainerSize() const {
    return inner_->getContentSize();
}

void ScrollView::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    if (inner_) {
        updateStencil();
        // Passing the inner size again applies the minimum size and the scroll range of the new
        // window.
        setInnerContainerSize(inner_->getContentSize());
    }
}

void ScrollView::setInnerContainerSize(const Size& size) {
    const Size& view = getContentSize();
    Size grown(std::max(size.width, view.width), std::max(size.height, view.height));
    // Keep the part the player looks at: the same distance from the top (or the left).
    float fromTop = getScrolledFromTop();
    // The distance has to be read before this line changes the height it is measured with. With a
    // window 400 high and content at y = -500 growing from 1000 to 1200, the distance is 100 and
    // the new y is -700.
    inner_->setContentSize(grown);
    if (direction_ == Direction::VERTICAL) {
        scrollFromTop(fromTop);
    } else {
        setInnerPosition(Vec2(inner_->getPositionX(), 0));
    }
}

Vec2 ScrollView::clampInner(const Vec2& position) const {
    const Size& view = getContentSize();
    const Size& inner = inner_->getContentSize();
    // At y = 0 the bottom of the content is in view, at window height minus content height its
    // top: 400 and 1000 give a range of -600 to 0. The min with 0 keeps the lower bound from
    // passing the upper one, which std::clamp requires.
    float minX = std::min(0.0f, view.width - inner.width);
    float minY = std::min(0.0f, view.height - inner.height);
    return Vec2(std::clamp(position.x, minX, 0.0f), std::clamp(position.y, minY, 0.0f));
}

void ScrollView::setInnerPosition(const Vec2& position) {
    inner_->setPosition(clampInner(position));
}

float ScrollView::getScrolledFromTop() const {
    return inner_->getPositionY() - (getContentSize().height - inner_->getContentSize().height);
}

void ScrollView::scrollFromTop(float distance) {
    setInnerPosition(Vec2(0, getContentSize().height - inner_->getContentSize().height + distance));
}

void ScrollView::scrollToShow(const Node* node) {
    const Rect box = node->getWorldBoundingBox();
    const Vec2 low = convertToNodeSpace(Vec2(box.getMinX(), box.getMinY()));
    const Vec2 high = convertToNodeSpace(Vec2(box.getMaxX(), box.getMaxY()));
    const Size& view = getContentSize();
    Vec2 step;
    if (direction_ == Direction::VERTICAL) {
        // When both edges stick out, the top (or right) one is tested first and gets lined up with
        // the window. A top edge at 450 in a window 400 high gives a step of -50.
        step.y = high.y > view.height ? view.height - high.y : low.y < 0 ? -low.y : 0.0f;
    } else {
        step.x = high.x > view.width ? view.width - high.x : low.x < 0 ? -low.x : 0.0f;
    }
    if (step != Vec2::ZERO) {
        dragContentBy(step);
    }
}

void ScrollView::jumpToTop() {
    setInnerPosition(
        Vec2(inner_->getPositionX(), getContentSize().height - inner_->getContentSize().height));
}

void ScrollView::jumpToBottom() {
    setInnerPosition(Vec2(inner_->getPositionX(), 0));
}

void ScrollView::jumpToLeft() {
    setInnerPosition(Vec2(0, inner_->getPositionY()));
}

float ScrollView::along(const Vec2& point) const {
    return direction_ == Direction::VERTICAL ? point.y : point.x;
}

float ScrollView::getPressStart() const {
    return along(pressLocation_);
}

void ScrollView::dispatchEvent(EventType type) {
    if (eventCallback_) {
        eventCallback_(this, type);
    }
}

void ScrollView::handlePress(const Vec2& location) {
    pressed_ = true;
    dragging_ = false;
    pressLocation_ = location;
    lastLocation_ = location;
}

void ScrollView::handleMove(const Vec2& location) {
    if (!pressed_) {
        return;
    }
    // Measured from the press, not from the last move, so slow travel adds up. lastLocation_ is
    // still the press point here, so the first step makes up the whole distance: a press at 100
    // with moves to 104 and 112 gives no step, then one of 12.
    if (!dragging_ && std::fabs(along(location - pressLocation_)) > DRAG_THRESHOLD) {
        dragging_ = true;
    }
    if (!dragging_) {
        return;
    }
    Vec2 step = location - lastLocation_;
    lastLocation_ = location;
    dragContentBy(step);
}

void ScrollView::dragContentBy(const Vec2& step) {
    Vec2 wanted = inner_->getPosition() +
                  (direction_ == Direction::VERTICAL ? Vec2(0, step.y) : Vec2(step.x, 0));
    Vec2 placed = clampInner(wanted);
    inner_->setPosition(placed);
    dispatchEvent(EventType::SCROLLING);
    // They differ when the step ran past an end: from y = -10 a step of 30 wants 20 and is placed
    // at 0, the bottom. SCROLLING goes out even if nothing moved, and the end event repeats with
    // each further push.
    if (placed.y != wanted.y) {
        dispatchEvent(wanted.y > placed.y ? EventType::SCROLL_TO_BOTTOM : EventType::SCROLL_TO_TOP);
    }
    if (placed.x != wanted.x) {
        dispatchEvent(wanted.x > placed.x ? EventType::SCROLL_TO_LEFT : EventType::SCROLL_TO_RIGHT);
    }
}

void ScrollView::turnWheel(const Vec2& notches) {
    // Turned away from the player the wheel shows what lies above (or to the left); a
    // vertical turn scrolls a sideways list as well.
    const float sideways = notches.x != 0.0f ? -notches.x : notches.y;
    dragContentBy(direction_ == Direction::VERTICAL ? Vec2(0, -notches.y * WHEEL_STEP)
                                                    : Vec2(sideways * WHEEL_STEP, 0));
}

bool ScrollView::scrollUnder(Node* root, const Vec2& location, const Vec2& notches) {
    ScrollView* top = nullptr;
    if (root) {
        root->walkInDrawOrder([&top, &location](Node* node) {
            auto* view = dynamic_cast<ScrollView*>(node);
            if (view && view->isTouchEnabled() && view->isShownWithParents() &&
                view->getWorldBoundingBox().containsPoint(location)) {
                top = view;  // drawn later, so over the ones before
            }
        });
    }
    if (top) {
        top->turnWheel(notches);
    }
    // Says that a list was found, not that it had room left to move.
    return top != nullptr;
}

void ScrollView::handleRelease(const Vec2&) {
    // pressLocation_ is left as it was, since PageView reads it through getPressStart after this
    // call.
    pressed_ = false;
    dragging_ = false;
}

bool ScrollView::interceptTouchEvent(TouchEventType type, Widget*, Touch* touch) {
    Vec2 location = convertToNodeSpace(touch->getLocation());
    switch (type) {
        case TouchEventType::BEGAN:
            handlePress(location);
            return false;
        case TouchEventType::MOVED:
            handleMove(location);
            // True makes the widget under the finger give up its press, as the touch now scrolls
            // the list.
            return dragging_;
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED:
            handleRelease(location);
            return false;
    }
    return false;
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    // The base call does the hit test; a touch it refuses must not start a drag here.
    if (!Widget::onTouchBegan(touch, event)) {
        return false;
    }
    handlePress(convertToNodeSpace(touch->getLocation()));
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event*) {
    handleMove(convertToNodeSpace(touch->getLocation()));
}

void ScrollView::onTouchEnded(Touch* touch, Event*) {
    handleRelease(convertToNodeSpace(touch->getLocation()));
}

void ScrollView::onTouchCancelled(Touch* touch, Event*) {
    handleRelease(convertToNodeSpace(touch->getLocation()));
}

}  // namespace lark
