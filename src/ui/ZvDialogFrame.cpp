/*
 * Builds the shared pieces of dialog pages from sprite frames and attaches them to a parent the
 * caller supplies. No state is kept between calls: each add method creates a node, places it, adds
 * it and returns it for further changes. Panel, ribbon and close button are laid out around a
 * panel centred on the parent's origin, so they line up only when given the same parent and
 * matching sizes.
 */
#include "ui/ZvDialogFrame.h"

#include <string>

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"

lark::LayerColor* ZvDialogFrame::addDimLayer(lark::Node* parent, unsigned char alpha, int z) {
    lark::Size visible = lark::Director::getInstance()->getVisibleSize();
    auto* dim =
        lark::LayerColor::create(lark::Color4B{0, 0, 0, alpha}, visible.width, visible.height);
    dim->setAnchorPoint(lark::Vec2::ZERO);
    dim->setPosition(lark::Vec2::ZERO);
    parent->addChild(dim, z);
    return dim;
}

lark::Scale9Sprite* ZvDialogFrame::addPanel(lark::Node* parent, const lark::Size& size, int z) {
    lark::Scale9Sprite* panel = lark::Scale9Sprite::createWithSpriteFrameName(
        "cm_dlgbg01.png", lark::Rect(120, 120, 60, 60));
    panel->setContentSize(size);
    panel->setAnchorPoint(lark::Vec2(0.5f, 0.5f));
    panel->setPosition(lark::Vec2::ZERO);
    parent->addChild(panel, z);
    return panel;
}

lark::Sprite* ZvDialogFrame::addRibbon(lark::Node* parent, float panelHeight,
                                       const char* titleFrame, int z) {
    // The ribbon sits 6 below the panel's top edge: for a panelHeight of 600 its y is 300 - 6 =
    // 294.
    lark::Sprite* ribbon = lark::Sprite::createWithSpriteFrameName("cm_ribbon_bg.png");
    ribbon->setPosition(lark::Vec2(0, panelHeight * 0.5f - 6));
    parent->addChild(ribbon, z);
    lark::Sprite* title = lark::Sprite::createWithSpriteFrameName(titleFrame);
    const lark::Size& size = ribbon->getContentSize();
    // The title is a child of the ribbon and uses the ribbon's own coordinates; on a 400 x 100
    // ribbon it lands at (200, 68).
    title->setPosition(lark::Vec2(size.width * 0.5f, size.height * 0.5f + 18));
    ribbon->addChild(title);
    return ribbon;
}

lark::MenuItemSprite* ZvDialogFrame::addCloseButton(lark::Node* parent, const lark::Size& size,
                                                    ItemCallback callback, int z) {
    lark::MenuItemSprite* close =
        createItem("cm_btn_close.png", "cm_btn_close_on.png", "", std::move(callback));
    close->setPosition(lark::Vec2(size.width * 0.5f - 50, size.height * 0.5f - 5));
    lark::Menu* menu = lark::Menu::create();
    menu->setPosition(lark::Vec2::ZERO);
    menu->addChild(close);
    parent->addChild(menu, z);
    return close;
}

lark::MenuItemSprite* ZvDialogFrame::createItem(const char* normal, const char* selected,
                                                const char* disabled, ItemCallback callback) {
    // Null is tested before the first character is read, so null and empty names both fall back to
    // the normal frame.
    std::string disabledFrame = disabled && *disabled ? disabled : normal;
    return lark::MenuItemSprite::create(lark::Sprite::createWithSpriteFrameName(normal),
                                        lark::Sprite::createWithSpriteFrameName(selected),
                                        lark::Sprite::createWithSpriteFrameName(disabledFrame),
                                        std::move(callback));
}

void ZvDialogFrame::popIn(lark::Node* node) {
    // Stopping earlier actions keeps a shrink still under way from fighting the growth and from
    // calling its `done`.
    node->stopAllActions();
    node->setScale(0.0f);
    node->runAction(lark::Sequence::create(lark::ScaleTo::create(POP_SECONDS, 1.1f),
                                           lark::ScaleTo::create(SETTLE_SECONDS, 1.0f)));
}

void ZvDialogFrame::shrinkAway(lark::Node* node, std::function<void()> done) {
    // Shrinking starts from whatever scale the node has now; `done` is the last step and is lost
    // if the actions are stopped first.
    node->stopAllActions();
    node->runAction(lark::Sequence::create(lark::ScaleTo::create(SHRINK_SECONDS, 0.0f),
                                           lark::CallFunc::create(std::move(done))));
}
