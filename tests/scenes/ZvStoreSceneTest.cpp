/*
 * Drives the store scene the way a player would, with touches, keys and passing frames, and checks
 * the outcome in the shared item data and the player's coins and storage. A test usually sets the
 * coins, opens a store on a chosen page and finds a row through the offer it sells. The link
 * between the two is the buy button's tag, which holds the offer's position in the shared store
 * list. A purchase replaces the rows of the page, so row and button pointers taken before one must
 * be looked up again afterwards, while tags can be kept and compared.
 */
#include "scenes/ZvStoreScene.h"

#include <gtest/gtest.h>

#include "data/ZvPropsItemInfo.h"
#include "data/ZvStoreItemInfo.h"
#include "engine/event/EventKeyboard.h"
#include "engine/platform/HostBridge.h"
#include "engine/scene/Director.h"
#include "engine/text/LabelAtlas.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/ListView.h"
#include "engine/ui/MenuItemSprite.h"
#include "platform/ZvDesktopHost.h"
#include "tests/scenes/MenuFixture.h"
#include "ui/ZvAlertDlg.h"

namespace {

class ZvStoreSceneTest : public meadow::testing::MenuFixture {
  protected:
    // The host is global and outlives the test, so it is taken away here; otherwise the next test
    // would start with this one's choice about selling coins.
    ~ZvStoreSceneTest() override { lark::HostBridge::getInstance().setHost(nullptr); }

    // The host goes in before the scene is created, so the scene meets the coin setting from the
    // start. The page number is passed by address, and that address points at this function's own
    // parameter, which is gone once the function returns.
    ZvStoreScene* openStore(bool coinsSold, long page = 0) {
        ZvDesktopHost::install(coinsSold);
        ZvStoreScene* store = ZvStoreScene::createSceneLayer(&page);
        store->showStorePage(nullptr);
        scene->addChild(store, 99);
        runSeconds(0.3f);
        return store;
    }
    static const ZvStoreItemInfo* firstOffer(int category) {
        for (ZvStoreItemInfo* offer : shared()->getStoreItemList()) {
            // An offer can name an item the catalog lacks; those are passed over so that the tests
            // get one with a real item behind it.
            if (offer->category == category && shared()->getPropsInfo(offer->item_id)) {
                return offer;
            }
        }
        return nullptr;
    }
    // Gives the position in the list, not the store_id: the second offer has index 1 whatever its
    // id. An offer that is not in the list gives the list's size, one past the last valid index.
    static int offerIndex(const ZvStoreItemInfo* offer) {
        const auto& offers = shared()->getStoreItemList().items();
        return int(std::find(offers.begin(), offers.end(), offer) - offers.begin());
    }
    // The row of an offer on its page, or null when it is not listed.
    static lark::Widget* rowOf(ZvStoreScene* store, const ZvStoreItemInfo* offer) {
        // The category doubles as the page number. The coins page has no list while coins are not
        // sold, so an offer of that category may be passed only when they are. Each row must also
        // hold a button, since its tag is read without a check.
        for (lark::Widget* row : store->getList(offer->category)->getItems()) {
            if (buyButtonOf(row)->getTag() == offerIndex(offer)) {
                return row;
            }
        }
        return nullptr;
    }
    // Looks at the row's direct children only and takes the first button, so a second button
    // placed ahead of the buy button would mislead every lookup by tag.
    static lark::Button* buyButtonOf(lark::Widget* row) {
        for (lark::Node* child : row->getChildren()) {
            if (auto* button = dynamic_cast<lark::Button*>(child)) {
                return button;
            }
        }
        return nullptr;
    }
    // The owned count is told from the row's other atlas labels by its leading '>', as in ">5". A
    // row without such a label gives an empty string.
    static std::string ownedCountOf(lark::Widget* row) {
        for (lark::Node* child : row->getChildren()) {
            auto* label = dynamic_cast<lark::LabelAtlas*>(child);
            if (label && !label->getString().empty() && label->getString()[0] == '>') {
                return label->getString();
            }
        }
        return "";
    }
    // Counts instead of answering yes or no, so a test also notices two alerts opened by one
    // touch.
    static int alertsOn(lark::Node* store) {
        int count = 0;
        for (lark::Node* child : store->getChildren()) {
            count += dynamic_cast<ZvAlertDlg*>(child) ? 1 : 0;
        }
        return count;
    }
};

TEST_F(ZvStoreSceneTest, PriceIsTheItemsSellPriceOrTheOffersOwn) {
    // Needs at least one item in the catalog. The offer below borrows this item's id, so the
    // item's price can be found through it.
    ZvPropsItemInfo* item = shared()->getPropsItemMap().begin()->second;
    ZvStoreItemInfo* offer = ZvStoreItemInfo::create();
    offer->item_id = item->item_id;
    offer->price = 777;
    offer->price_t = 0;
    EXPECT_EQ(ZvStoreScene::offerPrice(*offer), item->sell_p);
    // With price_t at 0 the item's sell_p counted; at 1 the offer's own 777 does, although the
    // item is still in the catalog.
    offer->price_t = 1;
    EXPECT_EQ(ZvStoreScene::offerPrice(*offer), 777);
    offer->price_t = 0;
    offer->item_id = 999999;  // not in the catalog
    EXPECT_EQ(ZvStoreScene::offerPrice(*offer), 777);
    // The test holds no reference of its own to the offer, so it must not be used after the pool
    // is cleared.
    lark::AutoreleasePool::getInstance().clear();
}

TEST_F(ZvStoreSceneTest, WithoutPurchasesThereIsNoCoinsPage) {
    // Page 2 is the coins page, closed here, while 3 and -1 are no pages at all; each of them must
    // end up on the groceries.
    for (long page : {2L, 3L, -1L}) {
        ZvStoreScene* store = openStore(false, page);
        EXPECT_FALSE(store->isCoinsTabEnabled());
        EXPECT_FALSE(store->getTab(ZvStoreScene::PAGE_COINS)->isEnabled());
        EXPECT_EQ(store->getList(ZvStoreScene::PAGE_COINS), nullptr);
        EXPECT_EQ(store->getCurrentPage(), ZvStoreScene::PAGE_GROCERIES) << page;
        // Takes the store off the scene before the next one opens, so that two never lie on top of
        // each other.
        store->removeFromParent();
    }
    // The same page number as in the first round above, now with coins sold: the fall back to
    // groceries depends on the host, not on the number.
    ZvStoreScene* store = openStore(true, 2);
    EXPECT_EQ(store->getCurrentPage(), ZvStoreScene::PAGE_COINS);
    ASSERT_NE(store->getList(ZvStoreScene::PAGE_COINS), nullptr);
    for (lark::Widget* row : store->getList(ZvStoreScene::PAGE_COINS)->getItems()) {
        const ZvStoreItemInfo* pack =
            shared()->getStoreItemList().at(size_t(buyButtonOf(row)->getTag()));
        EXPECT_NE(pack->info_src, 0) << "a coin pack shows only with texts of its own";
    }
}

TEST_F(ZvStoreSceneTest, ExactlyThePriceIsEnoughOneCoinLessIsNot) {
    const ZvStoreItemInfo* offer = firstOffer(ZvStoreScene::PAGE_GROCERIES);
    ASSERT_NE(offer, nullptr);
    int price = ZvStoreScene::offerPrice(*offer);
    // Keeps price - 1 from going below zero, and makes sure that the purchase further down really
    // costs something.
    ASSERT_GT(price, 0);
    datas()->setMoney(MyInt(price - 1));
    ZvStoreScene* store = openStore(false);
    // One coin short: with a price of 50 the player has 49. The touch must open a single alert and
    // leave the storage empty.
    touchDown(centreOf(buyButtonOf(rowOf(store, offer))));
    EXPECT_EQ(alertsOn(store), 1) << "not enough coins";
    EXPECT_EQ(datas()->getStorageNum(offer->item_id), 0);
    touchUp(centreOf(buyButtonOf(rowOf(store, offer))));
    runSeconds(0.3f);
    pressBack();  // the alert takes the back key
    runSeconds(0.3f);
    EXPECT_EQ(alertsOn(store), 0);
    // The back key was used up by the alert, so the store beneath it stays open for the second
    // half of the test.
    EXPECT_FALSE(store->isClosing());

    datas()->setMoney(MyInt(price));
    touchDown(centreOf(buyButtonOf(rowOf(store, offer))));  // bought on touching, not lifting
    EXPECT_EQ(datas()->getMoney().getNum(), 0);
    // Storage was still empty after the refused purchase, so the count now equals exactly what one
    // pack holds.
    EXPECT_EQ(datas()->getStorageNum(offer->item_id), offer->item_count);
    touchUp(centreOf(buyButtonOf(rowOf(store, offer))));
    char owned[16];
    std::snprintf(owned, sizeof owned, ">%d", offer->item_count);
    // The row is looked up after the purchase, so this reads the label the player sees now, for
    // instance ">5" after a pack of five.
    EXPECT_EQ(ownedCountOf(rowOf(store, offer)), owned);
}

TEST_F(ZvStoreSceneTest, OwnedEquipmentIsNotOfferedUntilSold) {
    const ZvStoreItemInfo* offer = firstOffer(ZvStoreScene::PAGE_EQUIPS);
    ASSERT_NE(offer, nullptr);
    datas()->setMoney(MyInt(1000000));
    ZvStoreScene* store = openStore(false, ZvStoreScene::PAGE_EQUIPS);
    runSeconds(0.4f);
    ASSERT_NE(rowOf(store, offer), nullptr);

    touchDown(centreOf(buyButtonOf(rowOf(store, offer))));
    // The touch has already bought the item and taken its row away, so there is no button left to
    // lift the finger from; any point elsewhere will do.
    touchUp(lark::Vec2(5, 5));
    EXPECT_EQ(datas()->getStorageNum(offer->item_id), 1);
    EXPECT_EQ(rowOf(store, offer), nullptr);

    // The item is taken straight out of the inventory, behind the store's back, so the page has to
    // be rebuilt by hand before the offer can return.
    datas()->removeFromInventory(offer->item_id, 1);
    store->updateEquipsList();
    EXPECT_NE(rowOf(store, offer), nullptr);
}

TEST_F(ZvStoreSceneTest, BuyingARowFarDownTheListLeavesTheListWhereItWas) {
    datas()->setMoney(MyInt(1000000));
    ZvStoreScene* store = openStore(false, ZvStoreScene::PAGE_GROCERIES);
    lark::ListView* list = store->getList(ZvStoreScene::PAGE_GROCERIES);
    // The spare 100 points make sure there is a real distance to scroll. If the rows take 700
    // points and the view 500, the bottom lies 200 from the top, and a jump back to the top would
    // show clearly.
    ASSERT_GT(list->getInnerContainerSize().height, list->getContentSize().height + 100)
        << "the groceries fill more than one view";
    list->jumpToBottom();
    const float scrolled = list->getScrolledFromTop();
    ASSERT_GT(scrolled, 100.0f);
    lark::Widget* last = list->getItems().back();
    // The tag is kept because the row itself will not survive the purchase; it is what identifies
    // the same offer among the new rows.
    const int offer = buyButtonOf(last)->getTag();
    const int before = datas()->getMoney().getNum();

    touchDown(centreOf(buyButtonOf(last)));  // bought on touching; the rows are new ones now
    touchUp(centreOf(buyButtonOf(list->getItems().back())));
    ASSERT_LT(datas()->getMoney().getNum(), before) << "the last row was bought";
    EXPECT_FLOAT_EQ(list->getScrolledFromTop(), scrolled) << "not thrown back to the top";
    // So the same row is under the finger again for a second pack.
    lark::Widget* again = list->getItems().back();
    EXPECT_EQ(buyButtonOf(again)->getTag(), offer);
    const int afterFirst = datas()->getMoney().getNum();
    touchDown(centreOf(buyButtonOf(again)));
    touchUp(centreOf(buyButtonOf(list->getItems().back())));
    EXPECT_LT(datas()->getMoney().getNum(), afterFirst);
}

TEST_F(ZvStoreSceneTest, ABuyButtonOfAPageOutOfViewDoesNothing) {
    const ZvStoreItemInfo* offer = firstOffer(ZvStoreScene::PAGE_EQUIPS);
    datas()->setMoney(MyInt(1000000));
    ZvStoreScene* store = openStore(false, ZvStoreScene::PAGE_GROCERIES);
    // Calls the handler directly, as a finger could not reach a row of a page out of view. BEGAN
    // is the phase that buys, so only the page check can stop this purchase; the coins are
    // plentiful.
    store->onBuyBtnClicked(buyButtonOf(rowOf(store, offer)), lark::Widget::TouchEventType::BEGAN);
    EXPECT_EQ(datas()->getStorageNum(offer->item_id), 0);
    EXPECT_EQ(datas()->getMoney().getNum(), 1000000);
}

TEST_F(ZvStoreSceneTest, TheFocusFrameWalksOnlyThePageInView) {
    struct Case {
        const char* name;
        bool coinsSold;
        long openedOn;
        int flippedTo;  // -1: stays
    };
    const Case cases[] = {
        {"goods", false, ZvStoreScene::PAGE_GROCERIES, -1},
        {"gear", false, ZvStoreScene::PAGE_EQUIPS, -1},
        {"goods, then gear", false, ZvStoreScene::PAGE_GROCERIES, ZvStoreScene::PAGE_EQUIPS},
        {"gear, then goods", false, ZvStoreScene::PAGE_EQUIPS, ZvStoreScene::PAGE_GROCERIES},
        {"coins, then goods", true, ZvStoreScene::PAGE_COINS, ZvStoreScene::PAGE_GROCERIES},
        {"goods, then coins", true, ZvStoreScene::PAGE_GROCERIES, ZvStoreScene::PAGE_COINS},
    };
    // The navigator belongs to the director and is shared by all the cases, so each case must take
    // its store away before the next begins.
    lark::FocusNavigator* focus = lark::Director::getInstance()->getFocusNavigator();
    const lark::Rect window(lark::Director::getInstance()->getVisibleOrigin(),
                            lark::Director::getInstance()->getVisibleSize());
    for (const Case& c : cases) {
        ZvStoreScene* store = openStore(c.coinsSold, c.openedOn);
        if (c.flippedTo >= 0) {
            store->flipToPage(c.flippedTo, ZvStoreScene::FLIP_SECONDS);
            // Waits a little longer than the flip lasts, so positions are measured once the pages
            // have come to rest.
            runSeconds(ZvStoreScene::FLIP_SECONDS + 0.1f);
        }
        const int shown = store->getCurrentPage();
        int buttonsInView = 0;
        for (lark::Node* node : focus->focusableNodes()) {
            const lark::ListView* list = store->getList(shown);
            const bool inList = list && node->isInSubtreeOf(list);  // it scrolls them in
            // A row in the shown list may be scrolled out of sight and still be a valid stop, so
            // the list's centre is checked in its place. Other buttons must be on the screen
            // themselves.
            EXPECT_TRUE(window.containsPoint(centreOf(inList ? list : node)))
                << c.name << ": a framed button off the screen";
            for (int page = 0; page < 3; ++page) {
                lark::ListView* list = store->getList(page);
                if (list && node->isInSubtreeOf(list)) {
                    EXPECT_EQ(page, shown) << c.name << ": a buy button of a page out of view";
                    // Adds one only for a button on the shown page; a button of another page fails
                    // the check above and is not counted.
                    buttonsInView += page == shown;
                }
            }
        }
        // Without this a store whose rows cannot be framed at all would pass, since the loop would
        // find nothing to object to.
        EXPECT_GT(buttonsInView, 0) << c.name << ": the rows in view can be framed";
        store->removeFromParent();
    }
}

TEST_F(ZvStoreSceneTest, TabWalksEveryRowScrollingEachIntoViewAndSpaceBuysIt) {
    datas()->setMoney(MyInt(1000000));
    ZvStoreScene* store = openStore(false, ZvStoreScene::PAGE_GROCERIES);
    lark::ListView* list = store->getList(ZvStoreScene::PAGE_GROCERIES);
    const std::vector<lark::Widget*> rows = list->getItems();
    ASSERT_GT(rows.size(), 5u) << "more rows than the window shows";
    lark::Button* lastBuy = buyButtonOf(rows.back());
    // A button that misses a touch at its own centre is clipped by the list. The walk below uses
    // the same test the other way round to show that a row was scrolled in.
    ASSERT_FALSE(lastBuy->hitTest(centreOf(lastBuy))) << "the last row starts out of view";
    lark::FocusNavigator* focus = lark::Director::getInstance()->getFocusNavigator();
    std::vector<lark::Widget*> walked;
    // The limit ends the walk if the last row never gets the frame; the assertion after the loop
    // then fails instead of the test hanging. It has to exceed the number of rows plus the stops
    // before them.
    for (int i = 0; i < 40 && focus->getFocused() != lastBuy; ++i) {
        focus->keyPressed(lark::KEY_CODE_TAB);
        auto* button = dynamic_cast<lark::Button*>(focus->getFocused());
        if (button && button->isInSubtreeOf(list)) {
            EXPECT_TRUE(button->hitTest(centreOf(button))) << "row " << walked.size();
            // The buy button is a direct child of its row, so its parent can be compared with the
            // rows noted at the start.
            walked.push_back(static_cast<lark::Widget*>(button->getParent()));
        }
    }
    EXPECT_EQ(walked, rows) << "each row once, top to bottom";
    ASSERT_EQ(focus->getFocused(), lastBuy);
    // Read before the purchase, because buying replaces the rows and lastBuy must not be used
    // after that.
    const int offer = lastBuy->getTag();
    const int itemId = shared()->getStoreItemList().items()[size_t(offer)]->item_id;
    const int owned = datas()->getStorageNum(itemId);
    focus->keyPressed(lark::KEY_CODE_SPACE);
    EXPECT_GT(datas()->getStorageNum(itemId), owned) << "the framed row is bought";

    focus->keyPressed(lark::KEY_CODE_TAB);  // round the end, back above the list
    focus->keyPressed(lark::KEY_CODE_TAB);
    focus->keyPressed(lark::KEY_CODE_TAB);
    EXPECT_FALSE(focus->getFocused() && focus->getFocused()->isInSubtreeOf(list))
        << "the close button and the tabs come before the rows again";
}

TEST_F(ZvStoreSceneTest, ABuyButtonPressedWhileThePageClosesBuysNothing) {
    const ZvStoreItemInfo* offer = firstOffer(ZvStoreScene::PAGE_GROCERIES);
    datas()->setMoney(MyInt(1000000));
    ZvStoreScene* store = openStore(false, ZvStoreScene::PAGE_GROCERIES);
    // Closing takes the store off the scene, which could free it; the extra reference keeps it
    // usable for the alert check and is given back at the end.
    store->retain();
    // The spot is worked out while the store is still at rest; one frame after the back key, the
    // tap lands where the button stood.
    const lark::Vec2 buy = centreOf(buyButtonOf(rowOf(store, offer)));
    pressBack();
    step();
    tap(buy);
    EXPECT_EQ(alertsOn(store), 0);
    // Lets the closing run its course before looking at storage and coins, so a purchase that came
    // late would be noticed too.
    runSeconds(0.5f);
    EXPECT_EQ(datas()->getStorageNum(offer->item_id), 0);
    EXPECT_EQ(datas()->getMoney().getNum(), 1000000);
    store->release();
}

TEST_F(ZvStoreSceneTest, BackClosesOnceAndTellsTheDelegate) {
    struct Listener : ZvStoreSceneDelegate {
        int told = 0;
        void StoreSceneDismissed() override { ++told; }
    } listener;
    // Opened by hand instead of through openStore, because the delegate has to be set before the
    // store shows and only two frames may pass before the back key.
    ZvDesktopHost::install(false);
    ZvStoreScene* store = ZvStoreScene::createSceneLayer(nullptr);
    store->setDelegate(&listener);
    store->showStorePage(nullptr);
    scene->addChild(store, 99);
    step(2);  // still opening
    pressBack();
    pressBack();
    runSeconds(0.3f);
    // The second back key arrives while the first is still closing the store and must not report
    // again. The listener lives on the stack, so the closing has to finish before the test
    // returns.
    EXPECT_EQ(listener.told, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

}  // namespace

TEST_F(ZvStoreSceneTest, AnOfferOfAnItemNotInTheCatalogIsLeftOut) {
    // A grocery offer of a known item between two of an item the catalog lacks, one without
    // texts of its own: only the known item and the self-described offer get rows.
    int known = shared()->getPropsItemMap().begin()->first;
    // The test rests on this id being unknown; if the catalog ever gained it, all three offers
    // could be listed.
    ASSERT_EQ(shared()->getPropsInfo(999999), nullptr);
    std::string offers =
        "<shop>"
        "<shop_info><store_id>1</store_id><item_id>999999</item_id><item_count>1</item_count>"
        "<category>0</category><info_src>0</info_src></shop_info>"
        "<shop_info><store_id>2</store_id><item_id>" +
        std::to_string(known) +
        "</item_id><item_count>1</item_count><category>0</category></shop_info>"
        "<shop_info><store_id>3</store_id><item_id>999999</item_id><item_count>1</item_count>"
        "<category>0</category><info_src>1</info_src></shop_info>"
        "</shop>";
    ASSERT_TRUE(shared()->loadStoreItemInfos(offers));
    // Three and no more: the loaded offers replace the earlier list, so the positions checked
    // below start at 0.
    ASSERT_EQ(shared()->getStoreItemList().size(), 3u);
    ZvStoreScene* store = openStore(false, ZvStoreScene::PAGE_GROCERIES);
    std::vector<int> listed;
    for (lark::Widget* row : store->getList(ZvStoreScene::PAGE_GROCERIES)->getItems()) {
        listed.push_back(buyButtonOf(row)->getTag());
    }
    // These are positions in the store list, not store ids. The offer at 0 is dropped, yet the
    // other two keep 1 and 2, so a tag still leads to the right offer.
    EXPECT_EQ(listed, (std::vector<int>{1, 2}));
    store->updateGroceriesList();  // rebuilding the page skips it again
    EXPECT_EQ(store->getList(ZvStoreScene::PAGE_GROCERIES)->getItems().size(), 2u);
}
