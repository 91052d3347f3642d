/*
 * Turns names into sprites and hands each one to the matching image setter of MenuItemSprite,
 * which sizes the item and picks the picture to show.
 */
#include "engine/ui/MenuItemImage.h"

#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

namespace lark {

Sprite* MenuItemImage::spriteNamed(const std::string& name) {
    // A cached frame wins over a picture file of the same name, so a sheet must be loaded before
    // its frames can be found here.
    if (SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) {
        return Sprite::createWithSpriteFrameName(name);
    }
    return Sprite::create(name);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     Callback callback) {
    return create(normal, selected, std::string(), std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Callback callback) {
    auto* item = new MenuItemImage();
    item->autorelease();
    item->setCallback(std::move(callback));
    item->setNormalSpriteFrame(normal);
    item->setSelectedSpriteFrame(selected);
    // Skipped for an empty name, as spriteNamed would otherwise try to load a picture without a
    // name.
    if (!disabled.empty()) {
        item->setDisabledSpriteFrame(disabled);
    }
    return item;
}

void MenuItemImage::setNormalSpriteFrame(const std::string& name) {
    setNormalImage(spriteNamed(name));
}

void MenuItemImage::setSelectedSpriteFrame(const std::string& name) {
    setSelectedImage(spriteNamed(name));
}

void MenuItemImage::setDisabledSpriteFrame(const std::string& name) {
    setDisabledImage(spriteNamed(name));
}

}  // namespace lark
