// A node of the scene graph: a transform, a colour, children drawn in z-order, and the actions,
// timers and listeners bound to it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace lark {

class Action;
class Renderer;
class Scheduler;
class ActionManager;
class EventDispatcher;
class Touch;

class Node : public Ref {
  public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    virtual bool init() { return true; }

    // ---- children -------------------------------------------------------------------------
    /// Children are kept ordered by local z-order, then by order of arrival.
    virtual void addChild(Node* child, int localZOrder = 0, int tag = INVALID_TAG);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    /// True when this node is `root` or lies somewhere below it.
    bool isInSubtreeOf(const Node* root) const;
    /// This node and every parent above it are visible.
    bool isShownWithParents() const;

    /// Removing with clean-up also stops the child's actions, timers and listeners.
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);

    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    /// Re-sorts a child among its siblings (as if it arrived now).
    void reorderChild(Node* child, int localZOrder);

    // ---- identity -------------------------------------------------------------------------
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    /// A plain pointer the game may hang on the node; never owned.
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }
    /// An object the node retains for the game.
    void setUserObject(Ref* object) { safeAssign(userObject_, object); }
    Ref* getUserObject() const { return userObject_; }

    // ---- transform ------------------------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    /// (0, 0) is the lower left corner of the content, (1, 1) the upper right.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    Vec2 getAnchorPointInPoints() const {
        return Vec2(anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height);
    }
    /// Scenes and layers put their lower left corner at the position whatever the anchor.
    void setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchorForPosition_ = ignore; }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorForPosition_; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    virtual void setScale(float scale) { setScale(scale, scale); }
    void setScale(float scaleX, float scaleY) {
        scaleX_ = scaleX;
        scaleY_ = scaleY;
    }
    void setScaleX(float scaleX) { scaleX_ = scaleX; }
    void setScaleY(float scaleY) { scaleY_ = scaleY; }
    /// The x scale (the uniform scale when both agree).
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    /// Degrees, clockwise positive on screen.
    void setRotation(float degrees) { rotation_ = degrees; }
    float getRotation() const { return rotation_; }

    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }

    /// The keys' focus walks this node as it walks buttons, and Enter taps its centre: for a
    /// page whose own touch handler picks what lies under a tap (a bag slot, say).
    void setKeyFocusable(bool focusable) { keyFocusable_ = focusable; }
    bool isKeyFocusable() const { return keyFocusable_; }

    /// Parent space from node space.
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const {
        return getNodeToParentTransform().inverse();
    }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    /// As above, with node points measured from the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    /// The content rectangle in the parent's space (axis-aligned around any rotation).
    Rect getBoundingBox() const;
    /// The same in world space (design points), through every ancestor's transform.
    Rect getWorldBoundingBox() const;

    // ---- colour ---------------------------------------------------------------------------
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return realOpacity_; }
    /// The opacity actually drawn: own opacity times the cascading parents'.
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return realColor_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    /// With cascading on, this node's opacity (colour) multiplies into its children's.
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    // ---- actions --------------------------------------------------------------------------
    /// Runs the action on this node; returns it.
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    void stopAllActions();
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // ---- timers ---------------------------------------------------------------------------
    using TimerCallback = std::function<void(float)>;
    static constexpr unsigned REPEAT_FOREVER = 0xffffffffu;
    /// Calls `callback` every frame.
    void schedule(const TimerCallback& callback, const std::string& key);
    /// Calls `callback` every `interval` seconds (0 = every frame).
    void schedule(const TimerCallback& callback, float interval, const std::string& key);
    /// Fires after `delay` (or `interval` when delay is 0), then `repeat` more times.
    void schedule(const TimerCallback& callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(const TimerCallback& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    /// Calls the virtual update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    void unscheduleAllCallbacks();
    virtual void update(float dt);

    /// Pauses (resumes) this node's actions, timers and listeners; children are not touched.
    void pause();
    void resume();

    // ---- life cycle -----------------------------------------------------------------------
    /// Called when the node joins the running scene; resumes its activity. Overrides call
    /// the base first.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    /// Called when the node leaves the running scene; pauses its activity.
    virtual void onExit();
    /// Stops actions, timers and listeners of this node and its subtree.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // ---- drawing --------------------------------------------------------------------------
    /// Draws the subtree: children below zero, this node, then the rest.
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform);
    /// Draws this node alone; `transform` maps node space to design space.
    virtual void draw(Renderer& renderer, const AffineTransform& transform);

    /// Walks the subtree in drawing order (invisible nodes included).
    void walkInDrawOrder(const std::function<void(Node*)>& visitor);

    ~Node() override;

  protected:
    Node();
    Scheduler* scheduler() const;
    ActionManager* actionManager() const;
    EventDispatcher* eventDispatcher() const;

  private:
    /// The content rectangle carried by `t`, axis-aligned.
    Rect boundsUnder(const AffineTransform& t) const;
    void insertChild(Node* child, int localZOrder);
    void detachChild(size_t index, bool cleanup);

    std::vector<Node*> children_;
    Node* parent_ = nullptr;
    int localZOrder_ = 0;
    uint64_t orderOfArrival_ = 0;
    int tag_ = INVALID_TAG;
    std::string name_;
    void* userData_ = nullptr;
    Ref* userObject_ = nullptr;

    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    bool ignoreAnchorForPosition_ = false;
    bool visible_ = true;
    bool running_ = false;
    bool keyFocusable_ = false;

    uint8_t realOpacity_ = 255;
    uint8_t displayedOpacity_ = 255;
    Color3B realColor_ = Color3B::WHITE;
    Color3B displayedColor_ = Color3B::WHITE;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;
};

}  // namespace lark
