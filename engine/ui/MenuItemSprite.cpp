/*
 * Keeps up to three pictures as children of a menu item, with at most one visible at a time. The
 * image setters swap a picture through replaceImage, and the state changes go to MenuItem first;
 * both lead to showCurrentImage, which picks the picture from the state and the filled slots.
 */
#include "engine/ui/MenuItemSprite.h"

namespace lark {

namespace {
constexpr int kNormalTag = 0x4E4F;
constexpr int kSelectedTag = 0x5345;
constexpr int kDisabledTag = 0x4449;
}  // namespace

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Callback callback) {
    return create(normal, selected, nullptr, std::move(callback));
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled,
                                       Callback callback) {
    auto* item = new MenuItemSprite();
    item->autorelease();
    item->setCallback(std::move(callback));
    item->setNormalImage(normal);
    item->setSelectedImage(selected);
    item->setDisabledImage(disabled);
    return item;
}

// The slot is a reference to the member itself, so one routine serves the three pictures. Null
// empties the slot; the picture already there is left alone rather than removed and added again.
void MenuItemSprite::replaceImage(Node*& slot, Node* image, int tag) {
    if (slot == image) {
        return;
    }
    if (slot) {
        removeChild(slot, true);
    }
    slot = image;
    if (image) {
        image->setAnchorPoint(Vec2::ZERO);
        image->setPosition(Vec2::ZERO);
        addChild(image, 0, tag);
    }
    showCurrentImage();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normal_, image, kNormalTag);
    // Clearing the normal picture leaves the item with its last size.
    if (normal_) {
        setContentSize(normal_->getContentSize());
    }
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(selected_, image, kSelectedTag);
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(disabled_, image, kDisabledTag);
}

void MenuItemSprite::showCurrentImage() {
    Node* shown = normal_;
    // Tested before the press, so an item disabled while pressed does not show its selected
    // picture.
    if (!isEnabled()) {
        shown = disabled_ ? disabled_ : normal_;
    } else if (isSelected() && selected_) {
        shown = selected_;
    }
    for (Node* image : {normal_, selected_, disabled_}) {
        if (image) {
            image->setVisible(image == shown);
        }
    }
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    showCurrentImage();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    showCurrentImage();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    showCurrentImage();
}

}  // namespace lark
