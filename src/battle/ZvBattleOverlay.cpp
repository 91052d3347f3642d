/*
 * Builds a hidden page of dim layer, centred dialog and input listeners, then shows or hides it
 * together with its input, so a derived page calls initOverlay once before opening it or adding
 * buttons.
 */
#include "battle/ZvBattleOverlay.h"

#include "battle/ZvBattleButton.h"
#include "engine/scene/Director.h"
#include "ui/ZvDialogFrame.h"

using namespace lark;

bool ZvBattleOverlay::initOverlay(const Size& dialogSize) {
    if (!Layer::init()) {
        return false;
    }
    const Size win = Director::getInstance()->getWinSize();
    ZvDialogFrame::addDimLayer(this, ZvDialogFrame::BATTLE_DIM_ALPHA, 0);
    dialog_ = Node::create();
    dialog_->setContentSize(dialogSize);
    dialog_->setPosition(Vec2(win.width / 2.0f, win.height / 2.0f));
    addChild(dialog_, 1);
    ZvDialogFrame::addPanel(dialog_, dialogSize, 0);
    // The back key reaches the derived page through the virtual backKeyPressed.
    input_.attach(this, [this] { backKeyPressed(); });
    setVisible(false);
    return true;
}

void ZvBattleOverlay::openOverlay(EventListenerKeyboard* opener) {
    setVisible(true);
    input_.open(opener);
    // Reset on each opening, so a flag left from the last closing doesn't carry over.
    hiding_ = false;
}

void ZvBattleOverlay::closeOverlay() {
    input_.close();
    setVisible(false);
}

Button* ZvBattleOverlay::addButton(const std::string& normal, const std::string& pressed,
                                   const Vec2& at, std::function<void(Ref*)> onClick) {
    Button* button = ZvBattleButton::create(normal, pressed, std::move(onClick));
    button->setPosition(at);
    dialog_->addChild(button, 1);
    return button;
}
