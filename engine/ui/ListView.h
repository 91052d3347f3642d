// A vertical scrolling list of row widgets stacked from the top in the order they were added.
#pragma once

#include <vector>

#include "engine/ui/ScrollView.h"

namespace lark {

class ListView : public ScrollView {
  public:
    static ListView* create();

    void pushBackCustomItem(Widget* item);
    void removeAllItems();
    const std::vector<Widget*>& getItems() const { return items_; }
    /// Lays the rows out again after their sizes changed.
    void refreshView();

  protected:
    ListView() = default;

  private:
    std::vector<Widget*> items_;  // children of the inner container
};

}  // namespace lark
