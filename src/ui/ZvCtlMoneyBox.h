// The player's coins at the bottom of the inventory and store pages: refreshed once a second,
// every change floated as a signed figure, and an optional "+" that opens the coins page. The
// page that shows the box tells it how to open that page, so the box knows no scene.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Node.h"

namespace lark {
class EventListenerKeyboard;
class LabelAtlas;
class MenuItemSprite;
class Sprite;
}  // namespace lark

class ZvCtlMoneyBox : public lark::Node {
  public:
    static ZvCtlMoneyBox* create();
    bool initCtl();

    /// The balance as the label shows it: thousands ('?') above a million, millions ('@')
    /// above a thousand million.
    static std::string formatMoney(int money);
    /// The floating figure of a change: ':' is the plus sign, ';' the minus sign.
    static std::string formatDelta(int delta);

    virtual void StoreSceneDismissed() { updateCurMoney(false); }
    /// Shows the "+" (only where coins are sold); `listener` is handed to the coins page.
    void setAddBtnVisible(bool visible, lark::EventListenerKeyboard* listener);
    /// What the "+" does: opens the coins page, giving it the listener to take over.
    void setOpenCoinsPage(std::function<void(lark::EventListenerKeyboard*)> open) {
        openCoinsPage = std::move(open);
    }
    void updateCurMoney(bool force);
    void btnAddCallback(lark::Ref* sender);
    void onSecondEvent(float /*dt*/) { updateCurMoney(false); }
    void removeNodeSelf(lark::Node* node);

    void onEnter() override;
    void onExit() override;

    int getShownMoney() const { return shownMoney; }
    lark::LabelAtlas* getMoneyLabel() const { return moneyLabel; }
    lark::MenuItemSprite* getAddItem() const { return addItem; }
    lark::EventListenerKeyboard* getStoreListener() const { return storeListener; }

  private:
    static constexpr float LABEL_MARGIN = 4.0f;
    /// Shrinks the balance until it fits between the coin and the "+".
    void fitMoneyLabel();
    ZvCtlMoneyBox() = default;
    void floatChange(int delta);

    int shownMoney = 0;
    lark::EventListenerKeyboard* storeListener = nullptr;
    std::function<void(lark::EventListenerKeyboard*)> openCoinsPage;
    lark::LabelAtlas* moneyLabel = nullptr;
    lark::Sprite* coinIcon = nullptr;
    lark::MenuItemSprite* addItem = nullptr;
    float boxWidth = 0.0f;
};
