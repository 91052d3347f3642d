/*
 * Stacks row widgets by position: adding a row or clearing the list runs refreshView(), which
 * sizes the inner container to the rows' total height and places them downward from its top.
 */
#include "engine/ui/ListView.h"

namespace lark {

ListView* ListView::create() {
    auto* list = new ListView();
    list->init();
    list->autorelease();
    return list;
}

void ListView::pushBackCustomItem(Widget* item) {
    if (!item) {
        return;
    }
    items_.push_back(item);
    getInnerContainer()->addChild(item);
    refreshView();
}

void ListView::removeAllItems() {
    for (Widget* item : items_) {
        item->removeFromParent();
    }
    items_.clear();
    refreshView();
}

void ListView::refreshView() {
    float total = 0;
    for (Widget* item : items_) {
        total += item->getContentSize().height;
    }
    setInnerContainerSize(Size(getContentSize().width, total));
    float top = getInnerContainer()->getContentSize().height;
    for (Widget* item : items_) {
        const Size& size = item->getContentSize();
        Vec2 anchor = item->getAnchorPoint();
        // The anchor is allowed for: under a top of 300, a 100 high row anchored at y 0.5 goes to
        // 250, and the next row starts at 200.
        item->setPosition(anchor.x * size.width, top - (1.0f - anchor.y) * size.height);
        top -= size.height;
    }
}

}  // namespace lark
