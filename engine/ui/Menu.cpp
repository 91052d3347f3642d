/*
 * Turns a single touch into selecting and activating menu items. A touch is claimed only if it
 * begins on an item; from then until it ends or is cancelled, tracking_ is set and select() moves
 * the highlight to whatever itemAt() finds under the finger. The touch listener is made on the
 * first onEnter() and kept for later ones.
 */
#include "engine/ui/Menu.h"

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/scene/Director.h"
#include "engine/ui/MenuItem.h"

namespace lark {

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    menu->autorelease();
    menu->init();
    const Size window = Director::getInstance()->getWinSize();
    menu->setIgnoreAnchorPointForPosition(true);
    menu->setAnchorPoint(Vec2(0.5f, 0.5f));
    menu->setContentSize(window);
    menu->setPosition(window.width * 0.5f, window.height * 0.5f);
    // Rising z order puts later items on top, which is also the order in which itemAt() prefers
    // them.
    int z = 0;
    for (MenuItem* item : items) {
        if (item) {
            menu->addChild(item, z++);
        }
    }
    return menu;
}

Menu::~Menu() {
    if (listener_) {
        listener_->release();
    }
}

void Menu::onEnter() {
    Layer::onEnter();
    if (!listener_) {
        listener_ = EventListenerTouchOneByOne::create();
        // This reference keeps the listener alive between exits and entries; the destructor gives
        // it back.
        listener_->retain();
        listener_->setSwallowTouches(true);
        listener_->onTouchBegan = [this](Touch* touch, Event*) { return onTouchBegan(touch); };
        listener_->onTouchMoved = [this](Touch* touch, Event*) { onTouchMoved(touch); };
        listener_->onTouchEnded = [this](Touch* touch, Event*) { onTouchEnded(touch); };
        listener_->onTouchCancelled = [this](Touch* touch, Event*) { onTouchCancelled(touch); };
    }
    if (!listener_->isRegistered()) {
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            listener_, this);
    }
}

void Menu::onExit() {
    // Leaving in mid-press must reset tracking_, or onTouchBegan() would refuse every touch after
    // the menu is entered again.
    if (tracking_) {
        select(nullptr);
        tracking_ = false;
    }
    Layer::onExit();
}

void Menu::removeChild(Node* child, bool cleanup) {
    // Forgotten without unselected(), so select() never calls into an item that has left; the
    // touch itself stays tracked.
    if (child == selectedItem_) {
        selectedItem_ = nullptr;
    }
    Layer::removeChild(child, cleanup);
}

bool Menu::isShownOnScreen() const {
    return isShownWithParents();
}

MenuItem* Menu::itemAt(const Vec2& worldPoint) const {
    const auto& children = getChildren();
    // The item drawn last lies on top.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() &&
            item->containsWorldPoint(worldPoint)) {
            return item;
        }
    }
    return nullptr;
}

void Menu::select(MenuItem* item) {
    if (item == selectedItem_) {
        return;
    }
    if (selectedItem_) {
        selectedItem_->unselected();
    }
    selectedItem_ = item;
    if (selectedItem_) {
        selectedItem_->selected();
    }
}

bool Menu::onTouchBegan(Touch* touch) {
    // A second finger is refused while one is tracked. The enabled state is checked only here, so
    // disabling the menu does not stop a press already under way.
    if (tracking_ || !enabled_ || !isShownOnScreen()) {
        return false;
    }
    MenuItem* item = itemAt(touch->getLocation());
    if (!item) {
        return false;
    }
    tracking_ = true;
    select(item);
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (tracking_) {
        select(itemAt(touch->getLocation()));
    }
}

void Menu::onTouchEnded(Touch* touch) {
    if (!tracking_) {
        return;
    }
    tracking_ = false;
    // The lift point decides, not the last selected item. Tracking and highlight are cleared
    // before activate(), so the item's action finds the menu at rest.
    MenuItem* item = itemAt(touch->getLocation());
    select(nullptr);
    if (item) {
        item->activate();
    }
}

void Menu::onTouchCancelled(Touch*) {
    if (tracking_) {
        tracking_ = false;
        select(nullptr);
    }
}

void Menu::alignItemsVertically(float padding) {
    // Starts one padding short because n items have n - 1 gaps. Two items 40 high with padding 5
    // give 85, so y starts at 42.5 and the centres land at 22.5 and -22.5.
    float height = -padding;
    for (Node* child : getChildren()) {
        height += child->getContentSize().height * child->getScaleY() + padding;
    }
    float y = height * 0.5f;
    for (Node* child : getChildren()) {
        const float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(0, y - h * 0.5f);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally(float padding) {
    // The same sum across: widths 30 and 50 with padding 10 give 90, so x starts at -45 and the
    // centres land at -30 and 20.
    float width = -padding;
    for (Node* child : getChildren()) {
        width += child->getContentSize().width * child->getScaleX() + padding;
    }
    float x = -width * 0.5f;
    for (Node* child : getChildren()) {
        const float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(x + w * 0.5f, 0);
        x += w + padding;
    }
}

}  // namespace lark
