/*
 * Implements the scene tree: children, transforms, inherited colour and opacity, life cycle and
 * draw order. A parent holds one reference to each child and keeps children_ sorted by z, which
 * visit() and walkInDrawOrder() rely on. Displayed colours are stored and pushed down when
 * something changes, while transforms are computed anew on each request. Timers, actions and
 * listeners live in the Director's services, keyed by the node; onEnter() resumes them, onExit()
 * pauses them and cleanup() removes them.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/action/Action.h"
#include "engine/action/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

namespace lark {

namespace {
uint64_t nextOrderOfArrival = 1;
const std::string kUpdateKey = "__update__";

uint8_t multiplyChannel(uint8_t a, uint8_t b) {
    // Treats 255 as one: 128 under 128 gives 16384 / 255, cut to 64, and 255 leaves the other
    // value unchanged. The product is at most 65025, so it cannot overflow.
    return uint8_t(unsigned(a) * unsigned(b) / 255u);
}
}  // namespace

Node::Node() = default;

Node::~Node() {
    for (Node* child : children_) {
        // Someone else may still hold the child, which must not keep a pointer to a dead parent.
        child->parent_ = nullptr;
        child->release();
    }
    if (userObject_) {
        userObject_->release();
    }
    // A node dies only once nothing runs on it, but listeners and timers may remain.
    scheduler()->forgetTarget(this);
    actionManager()->forgetTarget(this);
    eventDispatcher()->removeEventListenersForTarget(this);
}

Node* Node::create() {
    auto* node = new Node();
    node->autorelease();
    return node;
}

Scheduler* Node::scheduler() const {
    return Director::getInstance()->getScheduler();
}
ActionManager* Node::actionManager() const {
    return Director::getInstance()->getActionManager();
}
EventDispatcher* Node::eventDispatcher() const {
    return Director::getInstance()->getEventDispatcher();
}

// ---- children ---------------------------------------------------------------------------

void Node::insertChild(Node* child, int localZOrder) {
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = nextOrderOfArrival++;
    // Finds the first child with a larger z, so equals stay in order of arrival: adding z 0 to
    // children at -1, 0, 0, 2 puts it just before the 2.
    auto after = std::upper_bound(children_.begin(), children_.end(), localZOrder,
                                  [](int z, const Node* n) { return z < n->localZOrder_; });
    children_.insert(after, child);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child || child->parent_ || child == this) {
        // A node lives in one place of the tree; adding it twice is a bug worth seeing.
        log("addChild: refused a %s child", !child ? "null" : child == this ? "self" : "parented");
        return;
    }
    // The tree's own reference, given back in detachChild() or the destructor.
    child->retain();
    if (tag != INVALID_TAG) {
        child->tag_ = tag;
    }
    insertChild(child, localZOrder);
    child->parent_ = this;
    // The child's stored values may date from another parent, so they are worked out again here;
    // without cascading, 255 and white leave its own values as they are.
    child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
    child->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::WHITE);
    // A child joining a running tree has missed the parent's onEnter(), so it is entered here. In
    // a tree not yet running, the parent's onEnter() will reach it.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    addChild(child, localZOrder, INVALID_TAG);
    if (child && child->parent_ == this) {
        child->name_ = name;
    }
}

Node* Node::getChildByTag(int tag) const {
    // Looks at direct children only. When several share a tag the first in draw order wins, and
    // null means none has it.
    for (Node* child : children_) {
        if (child->tag_ == tag) {
            return child;
        }
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_) {
        if (child->name_ == name) {
            return child;
        }
    }
    return nullptr;
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) {
        // The parent's reference may be the last one, so nothing of this node may be touched after
        // this call.
        parent_->removeChild(this, cleanup);
    }
}

void Node::detachChild(size_t index, bool cleanup) {
    Node* child = children_[index];
    // The exit callbacks and clean-up run while parent_ is still set, so the child can still reach
    // its parent from them.
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    child->parent_ = nullptr;
    children_.erase(children_.begin() + ptrdiff_t(index));
    // Comes last because it may destroy the child.
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    // A node that is not a direct child, or null, is not found and nothing happens.
    auto found = std::find(children_.begin(), children_.end(), child);
    if (found != children_.end()) {
        detachChild(size_t(found - children_.begin()), cleanup);
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    }
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) {
        removeChild(child, cleanup);
    }
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // The size is read again on each turn, so children removed by an exit callback are allowed
    // for. Taking the last one spares moving the others.
    while (!children_.empty()) {
        detachChild(children_.size() - 1, cleanup);
    }
}

void Node::setLocalZOrder(int z) {
    if (parent_) {
        // The parent has to move the node within its sorted list; writing localZOrder_ alone would
        // break the order that insertChild() searches.
        parent_->reorderChild(this, z);
    } else {
        localZOrder_ = z;
    }
}

void Node::reorderChild(Node* child, int localZOrder) {
    auto found = std::find(children_.begin(), children_.end(), child);
    if (found == children_.end()) {
        return;
    }
    // Only the pointer moves, so the reference count stays as it is. The child counts as newly
    // arrived and goes behind others of equal z, even if its own z is unchanged.
    children_.erase(found);
    insertChild(child, localZOrder);
}

// ---- transform --------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    position_ = position;
}
void Node::setAnchorPoint(const Vec2& anchor) {
    anchorPoint_ = anchor;
}
void Node::setContentSize(const Size& size) {
    contentSize_ = size;
}

AffineTransform Node::getNodeToParentTransform() const {
    Vec2 anchor = getAnchorPointInPoints();
    // With the anchor ignored, position_ names the lower left corner of the unturned, unscaled
    // node; otherwise it names the anchor point.
    Vec2 origin = ignoreAnchorForPosition_ ? position_ + anchor : position_;
    // Clockwise on screen with y up is a negative mathematical angle.
    float radians = -rotation_ * float(std::numbers::pi) / 180.0f;
    float cosine = std::cos(radians);
    float sine = std::sin(radians);
    AffineTransform t;
    // Scales first, then turns. At a rotation of 90 and scale 1, a is 0 and b is -1, so the node's
    // x axis points down the screen.
    t.a = cosine * scaleX_;
    t.b = sine * scaleX_;
    t.c = -sine * scaleY_;
    t.d = cosine * scaleY_;
    // Chosen so that the anchor point lands exactly on `origin`, which makes it the fixed point of
    // turning and scaling.
    t.tx = origin.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = origin.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) {
        // Each parent goes on the outside, the same order as in visit(), so a point passes through
        // the node's own transform first and the root's last.
        t = p->getNodeToParentTransform().concat(t);
    }
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // Measured from the anchor point instead of the lower left corner: in a 100 x 40 node anchored
    // at its middle, node point (50, 20) becomes (0, 0).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

Rect Node::getBoundingBox() const {
    return boundsUnder(getNodeToParentTransform());
}

Rect Node::getWorldBoundingBox() const {
    return boundsUnder(getNodeToWorldTransform());
}

Rect Node::boundsUnder(const AffineTransform& t) const {
    // All four corners are needed, since turning or a negative scale can make any of them the
    // extreme one. A 10 x 20 node turned by 90 about its lower left corner gives a box from (0,
    // -10), 20 wide and 10 high.
    const Vec2 corners[4] = {t.apply({0, 0}), t.apply({contentSize_.width, 0}),
                             t.apply({0, contentSize_.height}),
                             t.apply({contentSize_.width, contentSize_.height})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// ---- colour -----------------------------------------------------------------------------

void Node::setOpacity(uint8_t opacity) {
    realOpacity_ = opacity;
    // Only the direct parent is asked, as its displayed value already includes its own ancestors.
    uint8_t parentOpacity =
        parent_ && parent_->cascadeOpacity_ ? parent_->displayedOpacity_ : uint8_t(255);
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The node's own opacity is kept apart from the product, so repeated updates lose no precision
    // and a parent's fade can be undone.
    displayedOpacity_ = multiplyChannel(realOpacity_, parentOpacity);
    if (cascadeOpacity_) {
        for (Node* child : children_) {
            child->updateDisplayedOpacity(displayedOpacity_);
        }
    }
}

void Node::setColor(const Color3B& color) {
    realColor_ = color;
    Color3B parentColor =
        parent_ && parent_->cascadeColor_ ? parent_->displayedColor_ : Color3B::WHITE;
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    displayedColor_ = {multiplyChannel(realColor_.r, parentColor.r),
                       multiplyChannel(realColor_.g, parentColor.g),
                       multiplyChannel(realColor_.b, parentColor.b)};
    if (cascadeColor_) {
        for (Node* child : children_) {
            child->updateDisplayedColor(displayedColor_);
        }
    }
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    cascadeOpacity_ = enabled;
    // Switching the cascade off passes 255 down, which returns the children to their own opacity;
    // this node's displayed value does not change.
    uint8_t passed = enabled ? displayedOpacity_ : uint8_t(255);
    for (Node* child : children_) {
        child->updateDisplayedOpacity(passed);
    }
}

void Node::setCascadeColorEnabled(bool enabled) {
    cascadeColor_ = enabled;
    Color3B passed = enabled ? displayedColor_ : Color3B::WHITE;
    for (Node* child : children_) {
        child->updateDisplayedColor(passed);
    }
}

// ---- actions ----------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (action) {
        // The flag tells the manager whether the node is off the running tree; onEnter() calls
        // resume() for it later.
        actionManager()->addAction(action, this, !running_);
    }
    return action;
}

void Node::stopAction(Action* action) {
    actionManager()->removeAction(action);
}
void Node::stopActionByTag(int tag) {
    actionManager()->removeActionByTag(tag, this);
}
void Node::stopAllActionsByTag(int tag) {
    actionManager()->removeAllActionsByTag(tag, this);
}
void Node::stopAllActions() {
    actionManager()->removeAllActionsFromTarget(this);
}
Action* Node::getActionByTag(int tag) const {
    return actionManager()->getActionByTag(tag, this);
}
size_t Node::getNumberOfRunningActions() const {
    return actionManager()->getNumberOfRunningActionsInTarget(this);
}

// ---- timers -----------------------------------------------------------------------------

void Node::schedule(const TimerCallback& callback, const std::string& key) {
    schedule(callback, 0.0f, REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(const TimerCallback& callback, float interval, const std::string& key) {
    schedule(callback, interval, REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(const TimerCallback& callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    scheduler()->schedule(callback, this, interval, repeat, delay, !running_, key);
}

void Node::scheduleOnce(const TimerCallback& callback, float delay, const std::string& key) {
    // An interval of 0 and no repeats leave `delay` as the only wait before the single call.
    schedule(callback, 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    scheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return scheduler()->isScheduled(key, this);
}

void Node::scheduleUpdate() {
    // The lambda holds a bare pointer to the node, so the registration must not outlive it; the
    // destructor's forgetTarget() sees to that.
    scheduler()->scheduleUpdate([this](float dt) { update(dt); }, this, 0, !running_);
}

void Node::unscheduleUpdate() {
    scheduler()->unscheduleUpdate(this);
}

void Node::unscheduleAllCallbacks() {
    scheduler()->unscheduleAllForTarget(this);
}

void Node::update(float) {}

void Node::pause() {
    // All three services are paused together, and resume() mirrors this, so a node's timers,
    // actions and listeners stop and start as one.
    scheduler()->pauseTarget(this);
    actionManager()->pauseTarget(this);
    eventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
    scheduler()->resumeTarget(this);
    actionManager()->resumeTarget(this);
    eventDispatcher()->resumeEventListenersForTarget(this);
}

// ---- life cycle -------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children enter, so a child added during the walk enters through addChild().
    // It is not in the copy below and so does not enter twice.
    running_ = true;
    // A child may remove itself while entering, so walk over a copy.
    std::vector<Node*> children = children_;
    for (Node* child : children) {
        child->onEnter();
    }
    resume();
}

void Node::onEnterTransitionDidFinish() {
    std::vector<Node*> children = children_;
    for (Node* child : children) {
        child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    std::vector<Node*> children = children_;
    for (Node* child : children) {
        child->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    pause();
    // Cleared before the children exit, so a child added to this node from then on is not entered.
    running_ = false;
    std::vector<Node*> children = children_;
    for (Node* child : children) {
        child->onExit();
    }
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    eventDispatcher()->removeEventListenersForTarget(this);
    // The whole subtree is cleaned, but the children stay attached.
    for (Node* child : children_) {
        child->cleanup();
    }
}

// ---- drawing ----------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    // A hidden node hides its whole subtree, since its children are not visited either.
    if (!visible_) {
        return;
    }
    AffineTransform transform = parentTransform.concat(getNodeToParentTransform());
    size_t i = 0;
    // Children below zero go behind the node itself: with z -1, 0 and 3 the order is -1, this
    // node, 0, 3. The second loop goes on from the same index, which works only because the list
    // is sorted.
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) {
        children_[i]->visit(renderer, transform);
    }
    draw(renderer, transform);
    for (; i < children_.size(); ++i) {
        children_[i]->visit(renderer, transform);
    }
}

void Node::draw(Renderer&, const AffineTransform&) {}

bool Node::isShownWithParents() const {
    // Looks only at the visible flags up to the root, not at whether the tree is running or the
    // node is on the screen.
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) {
            return false;
        }
    }
    return true;
}

bool Node::isInSubtreeOf(const Node* root) const {
    for (const Node* n = this; n; n = n->getParent()) {
        // A node counts as part of its own subtree. A null root is never matched, as the loop ends
        // at null before comparing.
        if (n == root) {
            return true;
        }
    }
    return false;
}

void Node::walkInDrawOrder(const std::function<void(Node*)>& visitor) {
    size_t i = 0;
    // The same order as visit(), but hidden nodes are walked too, so a visitor that wants only
    // shown ones has to check for itself.
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) {
        children_[i]->walkInDrawOrder(visitor);
    }
    visitor(this);
    for (; i < children_.size(); ++i) {
        children_[i]->walkInDrawOrder(visitor);
    }
}

}  // namespace lark
