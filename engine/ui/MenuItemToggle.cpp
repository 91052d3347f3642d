/*
 * Steps through a list of menu items while holding one of them as its child. The toggle keeps a
 * reference to each item in the list, so those not shown stay alive, and setSelectedIndex swaps
 * the child and takes over its size. Presses pass to the shown item, while enabling passes to the
 * whole list.
 */
#include "engine/ui/MenuItemToggle.h"

namespace lark {

namespace {
constexpr int kShownItemTag = 0x544F;
}

MenuItemToggle* MenuItemToggle::createWithItems(Callback callback,
                                                const std::vector<MenuItem*>& items) {
    auto* toggle = new MenuItemToggle();
    toggle->autorelease();
    toggle->setCallback(std::move(callback));
    for (MenuItem* item : items) {
        if (item) {
            toggle->addSubItem(item);
        }
    }
    toggle->setSelectedIndex(0);
    return toggle;
}

MenuItemToggle::~MenuItemToggle() {
    for (MenuItem* item : items_) {
        item->release();
    }
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    item->retain();
    items_.push_back(item);
}

MenuItem* MenuItemToggle::getSelectedItem() const {
    return index_ < items_.size() ? items_[index_] : nullptr;
}

void MenuItemToggle::setSelectedIndex(size_t index) {
    if (items_.empty()) {
        return;
    }
    // Wraps past the end: with two items, stepping on from index 1 gives 2 % 2 = 0. The empty
    // check above keeps this from dividing by zero.
    index_ = index % items_.size();
    // Taken out without cleanup, since the item can be shown again on a later step.
    removeChildByTag(kShownItemTag, false);
    MenuItem* shown = items_[index_];
    addChild(shown, 0, kShownItemTag);
    const Size size = shown->getContentSize();
    setContentSize(size);
    shown->setPosition(size.width * 0.5f, size.height * 0.5f);
}

void MenuItemToggle::activate() {
    if (isEnabled() && !items_.empty()) {
        setSelectedIndex(index_ + 1);
    }
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* item = getSelectedItem()) {
        item->selected();
    }
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (MenuItem* item = getSelectedItem()) {
        item->unselected();
    }
}

void MenuItemToggle::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    for (MenuItem* item : items_) {
        item->setEnabled(enabled);
    }
}

}  // namespace lark
