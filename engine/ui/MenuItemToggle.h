// A menu item that steps through several items (on / off, tabs): each activation shows the
// next one, then runs the callback; getSelectedIndex() tells which is shown.
#pragma once

#include <vector>

#include "engine/ui/MenuItem.h"

namespace lark {

class MenuItemToggle : public MenuItem {
  public:
    /// Null entries are skipped, so a list may end with nullptr.
    template <typename... Items>
    static MenuItemToggle* createWithCallback(Callback callback, Items... items) {
        return createWithItems(std::move(callback), {static_cast<MenuItem*>(items)...});
    }
    static MenuItemToggle* createWithItems(Callback callback, const std::vector<MenuItem*>& items);

    void addSubItem(MenuItem* item);
    const std::vector<MenuItem*>& getSubItems() const { return items_; }
    void setSelectedIndex(size_t index);
    size_t getSelectedIndex() const { return index_; }
    MenuItem* getSelectedItem() const;

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    ~MenuItemToggle() override;

  protected:
    MenuItemToggle() = default;

  private:
    std::vector<MenuItem*> items_;
    size_t index_ = 0;
};

}  // namespace lark
