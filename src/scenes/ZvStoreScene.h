// The shop: groceries and equipment bought with coins, and coin packs bought with real money
// through the host. Equipment the player owns is not offered again until it is sold.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"
#include "scenes/ZvOverlayPage.h"
#include "scenes/ZvStoreSceneDelegate.h"

namespace lark {
class ClippingNode;
class ListView;
class MenuItemSprite;
class Sprite;
}  // namespace lark

class ZvCtlMoneyBox;
class ZvCtlScrollCursor;
class ZvPropsItemInfo;
class ZvStoreItemInfo;

class ZvStoreScene : public ZvOverlayPage {
  public:
    static constexpr int PAGE_GROCERIES = 0;
    static constexpr int PAGE_EQUIPS = 1;
    static constexpr int PAGE_COINS = 2;
    static constexpr float FLIP_SECONDS = 0.3f;

    /// A non-null `param` points at the page (a long) to open on.
    static ZvStoreScene* createSceneLayer(void* param);
    /// Opens the coins page over the running scene; it takes over from `opener` and tells
    /// `delegate` when it has closed. Null when the page could not be made.
    static ZvStoreScene* openCoinsPage(lark::EventListenerKeyboard* opener,
                                       ZvStoreSceneDelegate* delegate);

    /// Coins an offer costs: the item's own sell price when the offer says so.
    static int offerPrice(const ZvStoreItemInfo& offer);
    /// The row's name: the offer's own, or the item's with the pack's count when it holds more
    /// than one piece.
    static std::string offerName(const ZvStoreItemInfo& offer, const ZvPropsItemInfo* item,
                                 int language);
    /// Whether the offer has a row on its page now (owned equipment and offers without texts
    /// have none).
    static bool isOfferListed(const ZvStoreItemInfo& offer);

    virtual ZvStoreSceneDelegate* getDelegate() const { return delegate; }
    virtual void setDelegate(ZvStoreSceneDelegate* value) { delegate = value; }
    virtual long getDefaultPage() const { return defaultPage; }
    virtual void setDefaultPage(long page) { defaultPage = page; }

    void onNotify(unsigned int, void*) override {}
    void cleanUpScene() override;
    void onCreate(void* data) override;
    void onEnter() override;
    void onExit() override;

    void showStorePage(lark::EventListenerKeyboard* opener);
    void closeStorePage();
    void menuBtnCloseCallback(lark::Ref* sender);
    void backKeyPressed() override;
    void flipToPage(int page, float seconds);
    /// Shows the list of `page` alone; -1 shows every page's.
    void showListsOf(int page);
    void menuBtnGroceriesCallback(lark::Ref* sender);
    void menuBtnEquipsCallback(lark::Ref* sender);
    void menuBtnCoinsCallback(lark::Ref* sender);
    void updateGroceriesList();
    void updateEquipsList();
    void updateCoinsList();
    void onBuyBtnClicked(lark::Ref* sender, lark::Widget::TouchEventType type);
    void updatePageTabs();
    void updateScrollCursorView();
    void selectedItemEventScrollView(lark::Ref* sender, lark::ScrollView::EventType event);
    void onSecUpdate(float dt);
    void onStorePageCloseDone();

    int getCurrentPage() const { return currentPage; }
    bool isCoinsTabEnabled() const { return coinsEnabled; }
    lark::ListView* getList(int page) const;
    lark::MenuItemSprite* getTab(int page) const;
    lark::Node* getPageContainer() const { return pageContainer; }
    ZvCtlScrollCursor* getScrollCursor() const { return scrollCursor; }
    ZvCtlMoneyBox* getMoneyBox() const { return moneyBox; }

  private:
    friend class BaseScene;
    ZvStoreScene() = default;
    void buildTabs();
    void buildListArea();
    void initStorePages();
    void updateTagList(int page);
    void updateTagListInPlace(int page);
    /// The row of an offer, or null when there is nothing to show for it.
    lark::Widget* makeOfferRow(const ZvStoreItemInfo& offer, int offerIndex);
    void showAlert(const char* key);

    ZvStoreSceneDelegate* delegate = nullptr;
    long defaultPage = 0;
    ZvCtlScrollCursor* scrollCursor = nullptr;
    lark::MenuItemSprite* tabs[3] = {nullptr, nullptr, nullptr};
    lark::Sprite* coinsCaption = nullptr;
    ZvCtlMoneyBox* moneyBox = nullptr;
    lark::ClippingNode* clipping = nullptr;
    lark::Node* pageContainer = nullptr;
    lark::Size listSize{490, 560};
    int currentPage = 0;
    bool coinsEnabled = false;
    lark::ListView* lists[3] = {nullptr, nullptr, nullptr};
    float contentHeights[3] = {0, 0, 0};
};
