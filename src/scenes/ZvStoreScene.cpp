/*
 * Builds the shop's lists side by side behind one clipping window and carries out the taps on
 * their buy buttons. onCreate prepares the frame, tabs and lists and leaves the page hidden until
 * showStorePage opens it; closeStorePage saves, and the delegate hears once closing is done. Rows
 * come from the shared offer list, and each buy button carries its offer's index there, by which
 * onBuyBtnClicked finds the offer again. currentPage governs the marked tab, the scroll cursor and
 * which purchases are accepted. Coins are spent here directly, while coin packs are requested from
 * the platform, whose store data is polled once a second.
 */
#include "scenes/ZvStoreScene.h"

#include <cmath>
#include <cstdio>

#include "app/ZvGameUtils.h"
#include "data/StringTable.h"
#include "data/ZvGameShared.h"
#include "data/ZvItemDescription.h"
#include "data/ZvPropsItemGroup.h"
#include "data/ZvPropsItemInfo.h"
#include "data/ZvStoreItemInfo.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/DrawNode.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/text/LabelAtlas.h"
#include "engine/text/LabelBMFont.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "platform/ZvPlatforms.h"
#include "platform/ZvSound.h"
#include "save/ZvGameDatas.h"
#include "ui/ZvAlertDlg.h"
#include "ui/ZvCtlMoneyBox.h"
#include "ui/ZvCtlScrollCursor.h"
#include "ui/ZvDialogFrame.h"
#include "ui/ZvGameFonts.h"

namespace {
const char* const SHEET = "tpStoreScene.plist";
const char* const SECOND_TIMER = "store.second";
const lark::Size ROW_SIZE(490, 126);
// Measured from the row's lower left corner: the button is centred at (400, 44), so its left edge
// lies at 325 and limits the description.
const lark::Vec2 BUY_CENTRE(ROW_SIZE.width - 90, 44);
constexpr float BUY_HALF_WIDTH = 75.0f;  // "st_btn_buy.png" is 150 wide
constexpr float TEXT_LEFT = 90.0f;
constexpr float TEXT_GAP = 6.0f;
// The name ends before the owned count ("> 99" and the bag) at the row's top right.
constexpr float NAME_WIDTH = 290.0f;
constexpr float NAME_HEIGHT = 36.0f;
constexpr float INFO_SCALE = 0.85f;
// Neighbouring lists start 490 + 60 = 550 apart. initStorePages places them by this step and
// flipToPage slides by it, so the two have to agree.
constexpr float PAGE_GAP = 60.0f;
// Marks the slide so that a new flip can stop the one still running.
constexpr int SLIDE_TAG = 501;

void playClick() {
    ZvSound::getInstance()->playGameSound("sounds/se_click");
}
ZvGameShared* shared() {
    return ZvGameShared::getInstance();
}
ZvGameDatas* datas() {
    return ZvGameDatas::getInstance();
}

struct TabLook {
    const char* normal;
    const char* selected;
    const char* disabled;
    float x;
    const char* caption;
};
// Indexed by the PAGE_ constants, like tabs, lists and contentHeights, so the order here must
// match them and the handlers in buildTabs. The x values count from the middle of the tab group.
const TabLook TAB_LOOKS[3] = {
    {"st_tab_left_on.png", "st_tab_left.png", "st_tab_left.png", -168, "txt_st_groceries.png"},
    {"st_tab_mid_on.png", "st_tab_mid.png", "st_tab_mid.png", 0, "txt_st_equips.png"},
    {"st_tab_right_on.png", "st_tab_right.png", "st_tab_right_dis.png", 168, "txt_st_coins.png"},
};
}  // namespace

ZvStoreScene* ZvStoreScene::createSceneLayer(void* param) {
    return createManaged<ZvStoreScene>(param);
}

ZvStoreScene* ZvStoreScene::openCoinsPage(lark::EventListenerKeyboard* opener,
                                          ZvStoreSceneDelegate* delegate) {
    // Passed by address: onCreate reads the number through the pointer, which has to happen while
    // this local still exists.
    long page = PAGE_COINS;
    ZvStoreScene* store = createSceneLayer(&page);
    if (!store) {
        return nullptr;
    }
    store->setDelegate(delegate);
    store->showStorePage(opener);
    if (lark::Scene* running = lark::Director::getInstance()->getRunningScene()) {
        running->addChild(store, 99);
    }
    return store;
}

// A price_t of 0 selects the item's sell_p, but an item the catalog does not know falls back to
// the offer's own price. The row and the purchase both ask here, which keeps the price shown and
// the price charged the same.
int ZvStoreScene::offerPrice(const ZvStoreItemInfo& offer) {
    if (offer.price_t == 0) {
        if (ZvPropsItemInfo* item = shared()->getPropsInfo(offer.item_id)) {
            return item->sell_p;
        }
    }
    return offer.price;
}

std::string ZvStoreScene::offerName(const ZvStoreItemInfo& offer, const ZvPropsItemInfo* item,
                                    int language) {
    // A missing item ends here too, because there is no item name to read below.
    if (offer.info_src != 0 || !item) {
        return offer.getItemName(language);  // coin packs and other offers that name themselves
    }
    std::string name = item->getItemName(language);
    // A pack of several pieces says how many: "Bomb ×3" next to "Bomb" at its own price.
    return offer.item_count > 1 ? name + " \u00D7" + std::to_string(offer.item_count) : name;
}

// Asked again at each rebuild of a list, so a piece of equipment loses its row as soon as it has
// been bought. Owning groceries does not hide them.
bool ZvStoreScene::isOfferListed(const ZvStoreItemInfo& offer) {
    if (offer.category == PAGE_EQUIPS && datas()->getStorageNum(offer.item_id) > 0) {
        return false;  // each piece of equipment is bought once, and again after selling it
    }
    return offer.info_src != 0 || shared()->getPropsInfo(offer.item_id) != nullptr;
}

// Null for a page outside 0 to 2, and for the coins page while purchases are disabled, so callers
// have to test the result.
lark::ListView* ZvStoreScene::getList(int page) const {
    return page >= 0 && page < 3 ? lists[page] : nullptr;
}

lark::MenuItemSprite* ZvStoreScene::getTab(int page) const {
    return page >= 0 && page < 3 ? tabs[page] : nullptr;
}

// The order matters: buildListArea makes the container and cursor that the lists need, the tabs
// must exist before the first cursor update marks one, and coinsEnabled must be known before
// initStorePages decides whether to make the coins list.
void ZvStoreScene::onCreate(void* param) {
    if (param) {
        defaultPage = *static_cast<long*>(param);
    }
    lark::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(SHEET);
    buildPageFrame(lark::Size(610, 730), standardPageCentre(), "txt_st_store.png",
                   [this](lark::Ref* s) { menuBtnCloseCallback(s); });
    buildTabs();
    moneyBox = ZvCtlMoneyBox::create();
    moneyBox->setPosition(lark::Vec2(160, 36));
    moneyBox->setAddBtnVisible(false, nullptr);
    addChild(moneyBox, 9);
    buildListArea();
    coinsEnabled = shared()->isEnableIAP();
    tabs[PAGE_COINS]->setEnabled(coinsEnabled);
    coinsCaption->setVisible(coinsEnabled);
    initStorePages();
    // Filling the lists has already marked the first tab; this flip without animation clears that
    // and settles on the requested page. A page number out of range ends up on groceries.
    flipToPage(int(defaultPage), 0);
    setVisible(false);
}

void ZvStoreScene::buildTabs() {
    lark::Sprite* group = lark::Sprite::createWithSpriteFrameName("st_tabgroup_bg.png");
    group->setPosition(lark::Vec2(0, pageSize.height * 0.5f - 100));
    pageNode->addChild(group, 1);
    const lark::Size& groupSize = group->getContentSize();
    lark::Menu* menu = lark::Menu::create();
    menu->setPosition(lark::Vec2(groupSize.width * 0.5f, groupSize.height * 0.5f));
    group->addChild(menu);
    void (ZvStoreScene::*handlers[3])(lark::Ref*) = {&ZvStoreScene::menuBtnGroceriesCallback,
                                                     &ZvStoreScene::menuBtnEquipsCallback,
                                                     &ZvStoreScene::menuBtnCoinsCallback};
    for (int i = 0; i < 3; ++i) {
        const TabLook& look = TAB_LOOKS[i];
        // Copied per tab and captured by value, since the lambda runs long after this loop and its
        // array are gone.
        auto handler = handlers[i];
        tabs[i] = ZvDialogFrame::createItem(look.normal, look.selected, look.disabled,
                                            [this, handler](lark::Ref* s) { (this->*handler)(s); });
        tabs[i]->setPosition(lark::Vec2(look.x, 0));
        lark::Sprite* caption = ZvGameUtils::createBtnText(tabs[i], look.caption);
        caption->setLocalZOrder(2);
        if (i == PAGE_COINS) {
            coinsCaption = caption;
        }
        menu->addChild(tabs[i]);
    }
}

// Half the list size is taken off so that the window is centred on (-12, -50) of the page; the
// scroll cursor stands at x 252, just right of it and at the same height.
void ZvStoreScene::buildListArea() {
    clipping = addListWindow(listSize,
                             lark::Vec2(-listSize.width * 0.5f - 12, -listSize.height * 0.5f - 50));
    pageContainer = lark::Node::create();
    clipping->addChild(pageContainer);

    scrollCursor = ZvCtlScrollCursor::create(listSize.height, listSize.height, listSize.height);
    scrollCursor->setPosition(lark::Vec2(listSize.width * 0.5f + 7, -50));
    pageNode->addChild(scrollCursor, 2);
}

// Starts from an empty container. A disabled coins page keeps a null list, which the other methods
// skip.
void ZvStoreScene::initStorePages() {
    pageContainer->removeAllChildren();
    for (int page = 0; page < 3; ++page) {
        lists[page] = nullptr;
        if (page == PAGE_COINS && !coinsEnabled) {
            continue;
        }
        // The lists start at x 0, 550 and 1100 inside the container.
        lists[page] = addListView(
            pageContainer, listSize, lark::Vec2((listSize.width + PAGE_GAP) * float(page), 0),
            [this](lark::Ref* sender, int event) {
                selectedItemEventScrollView(sender, lark::ScrollView::EventType(event));
            });
    }
    updateGroceriesList();
    updateEquipsList();
    updateCoinsList();
}

void ZvStoreScene::updateGroceriesList() {
    updateTagList(PAGE_GROCERIES);
}
void ZvStoreScene::updateEquipsList() {
    updateTagList(PAGE_EQUIPS);
}
void ZvStoreScene::updateCoinsList() {
    if (coinsEnabled) {
        updateTagList(PAGE_COINS);
    }
}

// Takes the texts and icon from the offer when info_src is set and from the catalog item
// otherwise. The early return guarantees that item is not null wherever the item's own icon is
// read below.
lark::Widget* ZvStoreScene::makeOfferRow(const ZvStoreItemInfo& offer, int offerIndex) {
    int language = datas()->getCurLanguage();
    ZvPropsItemInfo* item = shared()->getPropsInfo(offer.item_id);
    bool ownTexts = offer.info_src != 0;
    if (!ownTexts && !item) {
        return nullptr;  // nothing to show for an item the catalog does not know
    }
    lark::Layout* row = lark::Layout::create();
    row->setBackGroundImage("st_item_box_bg.png");
    row->setContentSize(ROW_SIZE);
    // The row is tagged with the item id, but its buy button with the offer's index; only the
    // button's tag is used for buying.
    row->setTag(offer.item_id);

    std::string iconFile = "items_tex/" + (ownTexts ? offer.icon : item->icon);
    lark::Sprite* icon = lark::Sprite::create(iconFile);
    icon->setPosition(lark::Vec2(47, ROW_SIZE.height * 0.5f));
    row->addChild(icon);
    lark::LabelBMFont* name = ZvGameFonts::createLabel(offerName(offer, item, language));
    name->setAnchorPoint(lark::Vec2::ZERO);
    name->setPosition(lark::Vec2(TEXT_LEFT, 82));
    name->shrinkToFit(NAME_WIDTH, NAME_HEIGHT);
    row->addChild(name);
    lark::Node* info = lark::Node::create();
    info->setPosition(lark::Vec2(TEXT_LEFT, 78));
    info->setScale(INFO_SCALE);
    row->addChild(info);
    // The description stays left of the buy button and above the row's lower edge.
    const float infoWidth = (BUY_CENTRE.x - BUY_HALF_WIDTH - TEXT_GAP - TEXT_LEFT) / INFO_SCALE;
    // Both limits are in the info node's own units, hence the division by its scale of 0.85: 229
    // units of row width allow about 269, and 72 units of height about 85.
    const float infoHeight = (78 - TEXT_GAP) / INFO_SCALE;
    if (ownTexts) {
        lark::LabelBMFont* text = ZvGameFonts::createLabel(offer.getItemInfo(language));
        text->setAnchorPoint(lark::Vec2(0, 1));
        text->shrinkToFit(infoWidth, infoHeight, 1.0f, ZvItemDescription::MIN_FIT);
        info->addChild(text);
    } else {
        shared()->fillItemInfoNode(offer.item_id, info, infoWidth, true, infoHeight);
    }

    // The owned count needs a catalog item with a nonzero id, so an offer with its own texts gets
    // one only when its item_id also names such an item.
    if (item && offer.item_id != 0) {
        char owned[24];
        std::snprintf(owned, sizeof owned, ">%d", datas()->getStorageNum(offer.item_id));
        lark::LabelAtlas* count = ZvGameFonts::createNumberLabel(owned);
        // Anchored at its right edge, the number grows to the left as it gets longer; the bag is
        // its child and moves along, staying 5 units before the first digit.
        count->setAnchorPoint(lark::Vec2(1, 0));
        count->setPosition(lark::Vec2(ROW_SIZE.width - 22, ROW_SIZE.height - 40));
        lark::Sprite* bag = lark::Sprite::createWithSpriteFrameName("st_icon_bag.png");
        bag->setAnchorPoint(lark::Vec2(1, 0));
        bag->setPosition(lark::Vec2(-5, 0));
        count->addChild(bag);
        row->addChild(count);
    }

    lark::Button* buy =
        lark::Button::create("st_btn_buy.png", "st_btn_buy_on.png", "st_btn_buy.png");
    buy->setPosition(BUY_CENTRE);
    buy->setTag(offerIndex);
    buy->addTouchEventListener([this](lark::Ref* sender, lark::Widget::TouchEventType type) {
        onBuyBtnClicked(sender, type);
    });
    row->addChild(buy, 1);
    const lark::Size& buySize = buy->getContentSize();
    // Coin packs show their price as ready text, because they are not paid in coins; the others
    // show the coin amount that onBuyBtnClicked will charge.
    if (offer.category == PAGE_COINS) {
        lark::LabelBMFont* price = ZvGameFonts::createLabel(offer.price_str);
        price->setAnchorPoint(lark::Vec2(0.5f, 0.5f));
        price->setPosition(lark::Vec2(buySize.width * 0.5f, buySize.height * 0.5f));
        buy->addChild(price);
    } else {
        lark::LabelAtlas* price = ZvGameFonts::createNumberLabel(offerPrice(offer));
        price->setAnchorPoint(lark::Vec2(0.5f, 0.5f));
        ZvGameUtils::createBtnView(buy, "cm_coinicon36x37.png", price, 3);
    }
    return row;
}

// Rebuilds one page from the whole offer list. Without a list, as on a disabled coins page,
// nothing happens.
void ZvStoreScene::updateTagList(int page) {
    lark::ListView* list = getList(page);
    if (!list) {
        return;
    }
    list->removeAllItems();
    float height = 0;
    const std::vector<ZvStoreItemInfo*>& offers = shared()->getStoreItemList().items();
    for (size_t i = 0; i < offers.size(); ++i) {
        const ZvStoreItemInfo& offer = *offers[i];
        if (offer.category != page || !isOfferListed(offer)) {
            continue;
        }
        // The index is the one in the unfiltered list, not the row's position on the page, because
        // onBuyBtnClicked looks it up in that same list.
        lark::Widget* row = makeOfferRow(offer, int(i));
        if (!row) {
            continue;
        }
        list->pushBackCustomItem(row);
        height += row->getContentSize().height;
    }
    // The summed row heights tell the scroll cursor how much there is to scroll: five rows make 5
    // * 126 = 630 against a window of 560.
    contentHeights[page] = height;
    list->jumpToTop();  // a rebuilt list shows its first rows
    updateScrollCursorView();
}

// A purchase rebuilds its list for the new counts; the rows stay where the player scrolled
// them rather than jumping back to the first one, so buying the same pack again is one tap.
void ZvStoreScene::updateTagListInPlace(int page) {
    lark::ListView* list = getList(page);
    if (!list) {
        return;
    }
    // Has to be read before the rebuild, which jumps to the top. The cursor is updated once more
    // afterwards, since the rebuild set it for the top position.
    const float fromTop = list->getScrolledFromTop();
    updateTagList(page);
    list->scrollFromTop(fromTop);
    updateScrollCursorView();
}

// Switches to a page, sliding when seconds is above 0 and jumping otherwise. An unknown page, or
// the coins page while it is disabled, becomes groceries.
void ZvStoreScene::flipToPage(int page, float seconds) {
    if (page < 0 || page > PAGE_COINS) {
        page = PAGE_GROCERIES;
    }
    if (page == PAGE_COINS) {
        if (!coinsEnabled) {
            page = PAGE_GROCERIES;
        } else {
            // Runs on each flip to the coins page; onSecUpdate picks up the store data once the
            // platform reports it updated.
            ZvPlatforms::getInstance()->initStoreInfos();
        }
    }
    // Set before the slide begins, so a tap on a row of the page sliding out is already refused by
    // onBuyBtnClicked.
    currentPage = page;
    // A slide still running would keep moving the container, and its last step would hide every
    // list but that of its own page. The new slide starts from wherever the container stands.
    pageContainer->stopActionByTag(SLIDE_TAG);
    // The container moves left by one step per page: for the coins page to -(490 + 60) * 2 =
    // -1100.
    lark::Vec2 target(-(listSize.width + PAGE_GAP) * float(page), 0);
    if (seconds > 0) {
        showListsOf(-1);  // both pages show while one slides out and the other in
        lark::Action* slide =
            lark::Sequence::create(lark::MoveTo::create(seconds, target),
                                   lark::CallFunc::create([this, page] { showListsOf(page); }));
        slide->setTag(SLIDE_TAG);
        pageContainer->runAction(slide);
    } else {
        pageContainer->setPosition(target);
        showListsOf(page);
    }
    updatePageTabs();
}

// The pages lie side by side behind the list window; those slid out of it are hidden, or the
// focus frame would walk through their buy buttons, out of sight.
void ZvStoreScene::showListsOf(int page) {
    for (int i = 0; i < 3; ++i) {
        if (lists[i]) {
            lists[i]->setVisible(page < 0 || i == page);
        }
    }
}

void ZvStoreScene::menuBtnGroceriesCallback(lark::Ref*) {
    playClick();
    flipToPage(PAGE_GROCERIES, FLIP_SECONDS);
}

void ZvStoreScene::menuBtnEquipsCallback(lark::Ref*) {
    playClick();
    flipToPage(PAGE_EQUIPS, FLIP_SECONDS);
}

void ZvStoreScene::menuBtnCoinsCallback(lark::Ref*) {
    playClick();
    flipToPage(PAGE_COINS, FLIP_SECONDS);
}

// Unmarks the tabs first, because updateScrollCursorView marks the current one but never clears
// another. A disabled coins tab is passed over.
void ZvStoreScene::updatePageTabs() {
    for (int i = 0; i < 3; ++i) {
        if (i != PAGE_COINS || coinsEnabled) {
            tabs[i]->unselected();
        }
    }
    updateScrollCursorView();
}

// Brings the marked tab and the scroll cursor in line with currentPage. It runs after flips,
// rebuilds and scrolling, and reads the current page even when another page's list was the one
// rebuilt.
void ZvStoreScene::updateScrollCursorView() {
    int shown = currentPage == PAGE_COINS && !coinsEnabled ? PAGE_GROCERIES : currentPage;
    tabs[shown]->selected();
    scrollCursor->setPageSize(listSize.height, contentHeights[currentPage]);
    float p = 0;
    if (lark::ListView* list = getList(currentPage)) {
        // d is the distance the list can scroll. An inner height of 1260 in a window of 560 gives
        // 700, so a y of -350 stands for 50 percent. Content that fits gives 0 and never reaches
        // the division.
        float d = list->getInnerContainerSize().height - listSize.height;
        p = d <= 0 ? 0 : std::fabs(list->getInnerContainer()->getPositionY() / d);
    }
    scrollCursor->setCurPercent(100 * p);
}

void ZvStoreScene::selectedItemEventScrollView(lark::Ref*, lark::ScrollView::EventType event) {
    using Event = lark::ScrollView::EventType;
    if (event == Event::SCROLL_TO_TOP || event == Event::SCROLL_TO_BOTTOM ||
        event == Event::SCROLLING) {
        updateScrollCursorView();
    }
}

// The alert is given this page's own key listener and disables it, so the back key does not also
// close the shop underneath.
void ZvStoreScene::showAlert(const char* key) {
    ZvAlertDlg::showAlert(StringTable::getInstance()->getRC(key), this, 9998, nullptr,
                          getOwnKeyListener());
}

void ZvStoreScene::onBuyBtnClicked(lark::Ref* sender, lark::Widget::TouchEventType type) {
    if (type != lark::Widget::TouchEventType::BEGAN) {
        return;  // an offer is bought the moment the finger touches its button
    }
    playClick();
    int index = static_cast<lark::Node*>(sender)->getTag();
    const std::vector<ZvStoreItemInfo*>& offers = shared()->getStoreItemList().items();
    if (index < 0 || size_t(index) >= offers.size()) {
        return;
    }
    const ZvStoreItemInfo& offer = *offers[size_t(index)];
    if (offer.category != currentPage) {
        return;  // a row of a page slid out of view, under the edge of the list
    }
    // The whole pack is tested for space and added as one group, so a pack is never delivered in
    // part.
    ZvPropsItemGroup group(offer.item_id, offer.item_count);
    if (offer.category == PAGE_COINS) {
        // Space is checked before any real money is asked for. Nothing is added to the inventory
        // here; the platform only receives the request.
        if (datas()->inventoryHasSpace(group)) {
            ZvPlatforms::getInstance()->requestPurchaseTagItem(offer.store_id);
        } else {
            showAlert("rs_txt_inventory_full");
        }
        return;
    }
    if (!shared()->getPropsInfo(offer.item_id)) {
        return;
    }
    int price = offerPrice(offer);
    // Having exactly the price is enough: 300 coins buy an offer at 300, while 299 bring up the
    // alert. When both money and space are lacking, the player hears about the money.
    if (datas()->getMoney().getNum() < price) {
        showAlert("rs_txt_no_money");
    } else if (datas()->inventoryHasSpace(group)) {
        shared()->showToastGetProps(group, this, 2.0f);
        // The goods and the payment change the game data together; this page writes them out in
        // closeStorePage.
        datas()->addToInventory(group);
        datas()->addMoney(-price);
        ZvSound::getInstance()->playGameSound("sounds/se_purchase");
        // Rebuilding updates the owned count on a groceries row and drops the row of equipment
        // just bought. Coin offers have returned further up.
        updateTagListInPlace(offer.category == PAGE_EQUIPS ? PAGE_EQUIPS : PAGE_GROCERIES);
    } else {
        showAlert("rs_txt_inventory_full");
    }
}

// The flag is cleared only after the rebuild. The coins list returns to its top here, since this
// goes through updateTagList and not the version that keeps the position.
void ZvStoreScene::onSecUpdate(float) {
    ZvPlatforms* platforms = ZvPlatforms::getInstance();
    if (platforms->isStoreInfoUpdated()) {
        updateCoinsList();
        platforms->clearStoreInfoUpdated();
    }
}

void ZvStoreScene::showStorePage(lark::EventListenerKeyboard* opener) {
    openPage(opener);
}

// The guard keeps a second tap or back key during closing from saving and closing again.
void ZvStoreScene::closeStorePage() {
    if (closing) {
        return;
    }
    ZvGameShared::getInstance()->saveGameData(getParent());  // everything bought is saved now
    beginClose([this] { onStorePageCloseDone(); });
}

void ZvStoreScene::menuBtnCloseCallback(lark::Ref*) {
    playClick();
    closeStorePage();
}

void ZvStoreScene::backKeyPressed() {
    menuBtnCloseCallback(nullptr);
}

// The delegate is told from within finishClose rather than when the close button is pressed, so it
// hears nothing until the closing has run. It may be null.
void ZvStoreScene::onStorePageCloseDone() {
    finishClose([this] {
        if (delegate) {
            delegate->StoreSceneDismissed();
        }
    });
}

void ZvStoreScene::onEnter() {
    ZvOverlayPage::onEnter();
    schedule([this](float dt) { onSecUpdate(dt); }, 1.0f, SECOND_TIMER);
}

// Cleans up before the base class handles the exit, ending the timer that onEnter started.
void ZvStoreScene::onExit() {
    cleanUpScene();
    ZvOverlayPage::onExit();
}

void ZvStoreScene::cleanUpScene() {
    unschedule(SECOND_TIMER);
    stopAllActions();
    pause();
    // Releases the sheet that onCreate loaded for the tabs, rows and buttons.
    lark::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(SHEET);
}
