/*
 * Keeps at most one background sprite, at z order -1, centred through each size change.
 */
#include "engine/ui/Layout.h"

#include "engine/scene/Sprite.h"

namespace lark {

Layout* Layout::create() {
    auto* layout = new Layout();
    layout->init();
    layout->autorelease();
    return layout;
}

bool Layout::init() {
    Widget::init();
    setAnchorPoint(Vec2::ZERO);
    return true;
}

void Layout::setBackGroundImage(const std::string& frameName) {
    if (background_) {
        background_->removeFromParent();
    }
    background_ = Sprite::createWithSpriteFrameName(frameName);
    addChild(background_, -1);
    // The size stays the same; the call is for the override, which centres the new picture: a 200
    // by 80 layout puts it at (100, 40).
    setContentSize(getContentSize());
}

void Layout::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    if (background_) {
        background_->setPosition(size.width * 0.5f, size.height * 0.5f);
    }
}

}  // namespace lark
