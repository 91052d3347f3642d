#include "engine/ui/MenuItem.h"

namespace lark {

MenuItem* MenuItem::create(Callback callback) {
    auto* item = new MenuItem();
    item->autorelease();
    item->setCallback(std::move(callback));
    return item;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) {
        return;
    }
    // The callback may remove the item (closing a page): keep it alive until it returns.
    retain();
    Callback callback = callback_;
    callback(this);
    release();
}

bool MenuItem::containsWorldPoint(const Vec2& worldPoint) const {
    const Vec2 local = convertToNodeSpace(worldPoint);
    const Size& size = getContentSize();
    return local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height;
}

}  // namespace lark
