/*
 * Shows the saved balance by polling it: a timer that runs while the node is on stage compares the
 * balance with the last one shown. On a difference the label is rewritten and refitted, and the
 * signed change floats over it in a temporary label that removes itself. The label shares its
 * width with the coin and the "+", so it is fitted again whenever its text or the button's
 * visibility changes.
 */
#include "ui/ZvCtlMoneyBox.h"

#include <algorithm>
#include <cstdio>

#include "data/ZvGameShared.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelAtlas.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "platform/ZvSound.h"
#include "save/ZvGameDatas.h"
#include "ui/ZvGameFonts.h"

namespace {
const char* const SECOND_TIMER = "moneybox.second";

int currentMoney() {
    return ZvGameDatas::getInstance()->getMoney().getNum();
}
}  // namespace

ZvCtlMoneyBox* ZvCtlMoneyBox::create() {
    auto* box = new ZvCtlMoneyBox();
    if (!box->initCtl()) {
        delete box;
        return nullptr;
    }
    box->autorelease();
    return box;
}

// Both limits are strict and the division cuts off the rest: 1000000 is shown in full, 2345678 as
// "2345?" and 1000000001 as "1000@".
std::string ZvCtlMoneyBox::formatMoney(int money) {
    char text[32];
    if (money > 1000000000) {
        std::snprintf(text, sizeof text, "%d@", money / 1000000);
    } else if (money > 1000000) {
        std::snprintf(text, sizeof text, "%d?", money / 1000);
    } else {
        std::snprintf(text, sizeof text, "%d", money);
    }
    return text;
}

// A gain of 250 gives ":250" and a loss of 40 gives ";40"; the sign is chosen here, so the number
// itself is printed without one.
std::string ZvCtlMoneyBox::formatDelta(int delta) {
    char text[32];
    // Widened so that even the largest loss has a printable magnitude.
    std::snprintf(text, sizeof text, delta > 0 ? ":%lld" : ";%lld",
                  delta > 0 ? static_cast<long long>(delta) : -static_cast<long long>(delta));
    return text;
}

bool ZvCtlMoneyBox::initCtl() {
    init();
    // Taken before the forced update below, so that the opening balance is not floated as a
    // change.
    shownMoney = currentMoney();
    lark::Sprite* background = lark::Sprite::createWithSpriteFrameName("cm_coinbox_bg.png");
    background->setAnchorPoint(lark::Vec2(0.5f, 0.5f));
    addChild(background, 0);
    float width = background->getContentSize().width;
    boxWidth = width;

    moneyLabel = ZvGameFonts::createNumberLabel("");
    moneyLabel->setAnchorPoint(lark::Vec2(0.5f, 0.5f));
    addChild(moneyLabel, 1);

    coinIcon = lark::Sprite::createWithSpriteFrameName("cm_coinicon62x68.png");
    coinIcon->setPosition(lark::Vec2(-width * 0.5f + 1, 0));
    addChild(coinIcon, 3);

    addItem = lark::MenuItemSprite::create(
        lark::Sprite::createWithSpriteFrameName("cm_coinbox_btn_plus.png"),
        lark::Sprite::createWithSpriteFrameName("cm_coinbox_btn_plus_on.png"), nullptr,
        [this](lark::Ref* sender) { btnAddCallback(sender); });
    addItem->setPosition(lark::Vec2(width * 0.5f - 28, 0));
    addItem->setVisible(false);
    lark::Menu* menu = lark::Menu::create();
    menu->setPosition(lark::Vec2::ZERO);
    menu->addChild(addItem);
    addChild(menu, 3);

    // Must come after the coin and the "+" are made, because fitting the label reads both of them.
    updateCurMoney(true);
    return true;
}

void ZvCtlMoneyBox::setAddBtnVisible(bool visible, lark::EventListenerKeyboard* listener) {
    // A request to show the button is turned down while IAP is disabled. The listener is stored
    // only when the button is really shown.
    if (visible && ZvGameShared::getInstance()->isEnableIAP()) {
        addItem->setVisible(true);
        storeListener = listener;
    } else {
        addItem->setVisible(false);
    }
    // Showing or hiding the "+" changes the room on the right.
    fitMoneyLabel();
}

void ZvCtlMoneyBox::fitMoneyLabel() {
    // The figure is centred on the box: it keeps clear of the coin on the left and of the "+"
    // (or the box's end) on the right, shrinking when a large balance would reach them.
    const float halfBox = boxWidth * 0.5f;
    // The box's centre is 0, so this edge is normally negative, and its negation is the room on
    // the left.
    const float coinRight = coinIcon->getPositionX() + coinIcon->getContentSize().width * 0.5f;
    const float right = addItem->isVisible()
                            ? addItem->getPositionX() - addItem->getContentSize().width * 0.5f
                            : halfBox;
    // A centred text grows equally both ways, so the narrower side decides. With 68 free on the
    // left and 47 on the right, half the room is 47 - 4 = 43, and a label 120 wide is scaled by 86
    // / 120, about 0.72.
    const float halfRoom = std::min(-coinRight, right) - LABEL_MARGIN;
    const float width = moneyLabel->getContentSize().width;
    moneyLabel->setScale(width > 2 * halfRoom && width > 0 ? 2 * halfRoom / width : 1.0f);
}

// Forcing redraws the label even if the balance is the same, but a figure floats only for a real
// change. Going from 500 to 450 writes "450" and floats ";50".
void ZvCtlMoneyBox::updateCurMoney(bool force) {
    int money = currentMoney();
    if (money == shownMoney && !force) {
        return;
    }
    moneyLabel->setString(formatMoney(money));
    fitMoneyLabel();
    if (money != shownMoney) {
        floatChange(money - shownMoney);
    }
    // Updated last, since the difference above needs the old balance.
    shownMoney = money;
}

void ZvCtlMoneyBox::floatChange(int delta) {
    lark::LabelAtlas* figure = ZvGameFonts::createNumberLabel(formatDelta(delta));
    figure->setAnchorPoint(lark::Vec2(0.5f, 0.5f));
    figure->setOpacity(0);
    addChild(figure, 9);
    lark::Vec2 home = moneyLabel->getPosition();
    lark::Vec2 above = home + lark::Vec2(0, 60);
    // Runs as the last step of either sequence; without it every change would leave an invisible
    // label among the children.
    auto* done = lark::CallFuncN::create([this](lark::Node* node) { removeNodeSelf(node); });
    if (delta > 0) {  // coins fall into the balance
        figure->setColor(lark::Color3B{199, 199, 255});
        figure->setScale(0.3f);
        figure->setPosition(above);
        figure->runAction(lark::Sequence::create(
            lark::Spawn::create(lark::MoveTo::create(0.8f, home), lark::FadeTo::create(0.6f, 199),
                                lark::ScaleTo::create(0.5f, 1.5f)),
            lark::Spawn::create(lark::FadeOut::create(0.3f), lark::ScaleTo::create(0.2f, 1.0f)),
            done));
    } else {  // coins rise out of it
        figure->setColor(lark::Color3B{255, 199, 199});
        figure->setScale(1.0f);
        figure->setPosition(home);
        // The gain's path in reverse: the figure first swells over the balance, then climbs,
        // shrinks and fades.
        figure->runAction(lark::Sequence::create(
            lark::Spawn::create(lark::FadeTo::create(0.3f, 199), lark::ScaleTo::create(0.2f, 1.5f)),
            lark::Spawn::create(lark::MoveTo::create(0.8f, above), lark::FadeOut::create(0.6f),
                                lark::ScaleTo::create(0.5f, 0.3f)),
            done));
    }
}

void ZvCtlMoneyBox::removeNodeSelf(lark::Node* node) {
    node->removeFromParentAndCleanup(true);
}

void ZvCtlMoneyBox::btnAddCallback(lark::Ref*) {
    ZvSound::getInstance()->playGameSound("sounds/se_click");
    // Without an opener set, the tap only plays the click.
    if (openCoinsPage) {
        openCoinsPage(storeListener);
    }
}

void ZvCtlMoneyBox::onEnter() {
    lark::Node::onEnter();
    // Started on entering and stopped under the same key in onExit, so nothing is polled off
    // stage. A change made meanwhile is floated at the first tick after the return.
    schedule([this](float dt) { onSecondEvent(dt); }, 1.0f, SECOND_TIMER);
}

void ZvCtlMoneyBox::onExit() {
    unschedule(SECOND_TIMER);
    lark::Node::onExit();
}
