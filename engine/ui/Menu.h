// A layer of menu items that tracks touches as players expect: pressing an item selects it,
// sliding off deselects it (sliding onto another selects that one), lifting the finger on the
// selected item activates it. It claims every touch that starts on one of its items.
#pragma once

#include <vector>

#include "engine/scene/Layer.h"

namespace lark {

class EventListenerTouchOneByOne;
class MenuItem;
class Touch;

class Menu : public Layer {
  public:
    /// Null entries are skipped, so a list may end with nullptr. Like every menu, it starts
    /// at the centre of the window; most screens move it to their own origin.
    template <typename... Items>
    static Menu* create(Items... items) {
        return createWithArray({static_cast<MenuItem*>(items)...});
    }
    static Menu* createWithArray(const std::vector<MenuItem*>& items);

    /// A disabled menu lets every touch through.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    /// The item under the finger now, if any.
    MenuItem* getSelectedItem() const { return selectedItem_; }

    /// Stacks the items top to bottom (left to right), centred on the menu's origin.
    void alignItemsVertically(float padding = 5.0f);
    void alignItemsHorizontally(float padding = 5.0f);

    void onEnter() override;
    void onExit() override;
    void removeChild(Node* child, bool cleanup = true) override;

    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled(Touch* touch);

    ~Menu() override;

  protected:
    Menu() = default;

  private:
    MenuItem* itemAt(const Vec2& worldPoint) const;
    bool isShownOnScreen() const;
    void select(MenuItem* item);

    EventListenerTouchOneByOne* listener_ = nullptr;
    MenuItem* selectedItem_ = nullptr;
    bool enabled_ = true;
    bool tracking_ = false;
};

}  // namespace lark
