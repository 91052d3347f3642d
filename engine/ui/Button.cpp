/*
 * Shows one of three frame names in a single child sprite. Each loader stores its name and ends in
 * updateLook(), which the press and enable hooks run too, so the picture follows both names and
 * state. Only the normal frame sets the content size.
 */
#include "engine/ui/Button.h"

#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

namespace lark {

Button* Button::create(const std::string& normal, const std::string& pressed,
                       const std::string& disabled) {
    auto* button = new Button();
    button->init();
    button->loadTextures(normal, pressed, disabled);
    button->autorelease();
    return button;
}

bool Button::init() {
    Widget::init();
    picture_ = Sprite::create();
    addChild(picture_, -1);
    setTouchEnabled(true);
    return true;
}

void Button::loadTextureNormal(const std::string& frameName) {
    normal_ = frameName;
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName)) {
        setContentSize(frame->getOriginalSize());
    }
    updateLook();
}

void Button::loadTexturePressed(const std::string& frameName) {
    pressed_ = frameName;
    updateLook();
}

void Button::loadTextureDisabled(const std::string& frameName) {
    disabled_ = frameName;
    updateLook();
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled) {
    // Stored before the normal name, because loadTextureNormal() ends in updateLook() and must
    // choose from the complete new set.
    pressed_ = pressed;
    disabled_ = disabled;
    loadTextureNormal(normal);
}

void Button::updateLook() {
    std::string wanted = normal_;
    // Disabled wins over pressed, and an empty name falls through: with only a normal name, a held
    // button keeps its normal picture.
    if (!isEnabled() && !disabled_.empty()) {
        wanted = disabled_;
    } else if (isHighlighted() && !pressed_.empty()) {
        wanted = pressed_;
    }
    // With every name empty, the last picture stays.
    if (wanted != shown_ && !wanted.empty()) {
        picture_->setSpriteFrame(wanted);
        shown_ = wanted;
    }
    const Size& size = getContentSize();
    picture_->setPosition(size.width * 0.5f, size.height * 0.5f);
}

}  // namespace lark
