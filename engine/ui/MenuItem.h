// A touchable entry of a Menu: selected while a finger presses it, activated (its callback
// runs) when the finger is lifted on it. A disabled item ignores touches.
#pragma once

#include <functional>

#include "engine/scene/Node.h"

namespace lark {

class MenuItem : public Node {
  public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create(Callback callback = nullptr);

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    /// Runs the callback with this item as the sender (when enabled).
    virtual void activate();
    /// The finger is on the item.
    virtual void selected() { selected_ = true; }
    /// The finger left the item or was lifted.
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    /// Whether a point in world space (design points) lies on the item.
    bool containsWorldPoint(const Vec2& worldPoint) const;

  protected:
    MenuItem() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

  private:
    Callback callback_;
    bool selected_ = false;
    bool enabled_ = true;
};

}  // namespace lark
