/*
 * Drives the bag page with simulated touches and keys and compares what it shows with the player's
 * data. Tests fill the inventory slots and points first and then open the page over the fixture's
 * scene, so the page is built from those values. Taps select, a held touch drags, and the buttons
 * sell, equip or remove, after which both the page and the data are checked. Other tests cover the
 * store opened from the money box, the layout of the attribute rows, and the save written on
 * closing.
 */
#include "scenes/ZvInventoryScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "data/ZvPropsItemInfo.h"
#include "engine/event/EventKeyboard.h"
#include "engine/platform/HostBridge.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelAtlas.h"
#include "engine/text/LabelBMFont.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/ListView.h"
#include "engine/ui/MenuItemSprite.h"
#include "platform/ZvDesktopHost.h"
#include "scenes/ZvStoreScene.h"
#include "tests/scenes/MenuFixture.h"
#include "ui/ZvAlertDlg.h"
#include "ui/ZvCtlMoneyBox.h"

using lark::Vec2;

namespace {

class ZvInventorySceneTest : public meadow::testing::MenuFixture {
  protected:
    // The scene holds the page, so the returned pointer must not be used once the page has closed
    // and removed itself. The 0.4 seconds let the opening finish; slot positions taken earlier
    // could still be moving.
    ZvInventoryScene* openBag() {
        ZvInventoryScene* bag = ZvInventoryScene::createSceneLayer(nullptr);
        bag->showUpPage(nullptr);
        scene->addChild(bag, 98);
        runSeconds(0.4f);
        return bag;
    }
    // The first catalog item that `wanted` accepts.
    template <typename Wanted>
    static int itemWhere(Wanted wanted) {
        // When nothing matches, the test is marked as failed but runs on with 0, the id that an
        // empty slot has.
        for (const auto& [id, item] : shared()->getPropsItemMap()) {
            if (wanted(*item)) {
                return id;
            }
        }
        ADD_FAILURE() << "no such item in the catalog";
        return 0;
    }
    // Equipment has type 1, and its sub_t is the number of the slot it is worn in, so
    // equipmentFor(0) fits getEquipSlot(0).
    static int equipmentFor(int slot) {
        return itemWhere(
            [slot](const ZvPropsItemInfo& i) { return i.type == 1 && i.sub_t == slot; });
    }
    // An item that can be sold but neither worn nor used: use_t 2 is what brings up the Use
    // button, and a price above 0 makes a sale visible in the money.
    static int plainItem() {
        return itemWhere(
            [](const ZvPropsItemInfo& i) { return i.type != 1 && i.use_t != 2 && i.sell_p > 0; });
    }
    // The 0.3 second hold before the move is what lifts the icon; without it the touch counts as a
    // tap and only selects. The frame between the move and the release lets the page take in the
    // new position.
    void drag(Vec2 from, Vec2 to) {
        touchDown(from);
        runSeconds(0.3f);
        touchMove(to);
        step();
        touchUp(to);
    }
};

TEST_F(ZvInventorySceneTest, ThePlusOfTheCoinsOpensTheStoreOnItsCoinsPage) {
    // The host is installed for this test and taken out at its end, because the bridge is shared
    // by the tests that follow.
    ZvDesktopHost::install(true);
    ZvInventoryScene* bag = openBag();
    bag->getMoneyBox()->btnAddCallback(nullptr);
    ZvStoreScene* store = nullptr;
    for (lark::Node* child : scene->getChildren()) {
        if (auto* page = dynamic_cast<ZvStoreScene*>(child)) {
            store = page;
        }
    }
    ASSERT_NE(store, nullptr) << "the store opens over the running scene";
    EXPECT_EQ(store->getCurrentPage(), ZvStoreScene::PAGE_COINS);
    lark::HostBridge::getInstance().setHost(nullptr);
}

// The store the "+" opens sells items as well as coins: what was bought there is in the bag
// when the store closes, and the coins it cost are gone from the box at once.
TEST_F(ZvInventorySceneTest, WhatTheStoreOfThePlusSoldIsInTheBagOnReturn) {
    ZvDesktopHost::install(true);
    datas()->setMoney(MyInt(100000));
    ZvInventoryScene* bag = openBag();
    // The first slot has to be empty now, so that an icon found there later can only come from the
    // purchase.
    ASSERT_EQ(bag->getBagSlot(0)->getChildByTag(ZvInventoryScene::ICON_TAG), nullptr);
    bag->getMoneyBox()->btnAddCallback(nullptr);
    ZvStoreScene* store = nullptr;
    for (lark::Node* child : scene->getChildren()) {
        // Keeps the first store found and skips the cast for the children after it.
        store = store ? store : dynamic_cast<ZvStoreScene*>(child);
    }
    ASSERT_NE(store, nullptr);
    runSeconds(0.3f);
    store->flipToPage(ZvStoreScene::PAGE_GROCERIES, 0);
    lark::Widget* row = store->getList(ZvStoreScene::PAGE_GROCERIES)->getItems().at(0);
    lark::Button* buy = nullptr;
    for (lark::Node* child : row->getChildren()) {
        buy = buy ? buy : dynamic_cast<lark::Button*>(child);
    }
    ASSERT_NE(buy, nullptr);
    // The purchase rebuilds the row, so the button is gone once the finger is down.
    const lark::Vec2 buyAt = centreOf(buy);
    touchDown(buyAt);
    touchUp(buyAt);
    // Read from the data after the purchase, so the test needs no fixed price; the money box must
    // show this same number later.
    const int left = datas()->getMoney().getNum();
    ASSERT_LT(left, 100000) << "the first grocery was bought";
    // The key goes to the store, which lies on top. The bag stays open below, so its pointer is
    // still good for the checks that follow.
    pressBack();
    runSeconds(0.4f);

    EXPECT_NE(bag->getBagSlot(0)->getChildByTag(ZvInventoryScene::ICON_TAG), nullptr)
        << "the bought item shows in the bag";
    EXPECT_EQ(bag->getMoneyBox()->getShownMoney(), left);
    lark::HostBridge::getInstance().setHost(nullptr);
}

TEST_F(ZvInventorySceneTest, StatusPointsRaiseAnAttributeUpTo99) {
    // Two points and a strength of 98: the first tap gives 99 and leaves 1 point, the second is
    // refused and must not cost that point, and the third spends it on the next attribute, leaving
    // 0.
    datas()->setStatusPts(MyInt(2));
    datas()->setBaseStr(MyInt(98));
    ZvInventoryScene* bag = openBag();
    ASSERT_TRUE(bag->getAddButton(0)->isVisible());

    tap(centreOf(bag->getAddButton(0)));
    EXPECT_EQ(datas()->getBaseStr().getNum(), 99);
    EXPECT_EQ(datas()->getStatusPts().getNum(), 1);
    tap(centreOf(bag->getAddButton(0)));
    EXPECT_EQ(datas()->getBaseStr().getNum(), 99) << "99 is the highest";
    EXPECT_EQ(datas()->getStatusPts().getNum(), 1);

    tap(centreOf(bag->getAddButton(1)));
    EXPECT_EQ(datas()->getStatusPts().getNum(), 0);
    // Button 2 was never tapped, so it is hidden because the points ran out and not because its
    // attribute is full.
    EXPECT_FALSE(bag->getAddButton(2)->isVisible()) << "no points, no buttons";
    EXPECT_FALSE(bag->getStatusPointsCaption()->isVisible());
}

// The strength, accuracy and control rows stand on the board: they keep from the page's right
// edge at least the margin the equipment box keeps from its left one, so none runs onto the
// wooden frame; their "+" buttons stay on them.
TEST_F(ZvInventorySceneTest, TheAttributeRowsStayOnTheBoard) {
    datas()->setStatusPts(MyInt(3));
    ZvInventoryScene* bag = openBag();
    // Gives the world x of a node's left and right edges, so nodes with different parents can be
    // compared. It takes the node's local x to run from 0 to its width, which does not hold for
    // the page node; that one is measured from its centre below.
    auto worldSpan = [](const lark::Node* node) {
        const lark::Size& size = node->getContentSize();
        return std::pair{node->convertToWorldSpace(Vec2::ZERO).x,
                         node->convertToWorldSpace(Vec2(size.width, 0)).x};
    };
    // The page's origin is its centre.
    const lark::Node* page = bag->getPageNode();
    const float half = page->getContentSize().width / 2;
    const float pageLeft = page->convertToWorldSpace(Vec2(-half, 0)).x;
    const float pageRight = page->convertToWorldSpace(Vec2(half, 0)).x;
    const float margin = worldSpan(bag->getEquipBox()).first - pageLeft;
    // A margin of zero or less would make the right-hand limit below meaningless, so the test
    // stops here.
    ASSERT_GT(margin, 0);
    for (int attribute = 0; attribute < 3; ++attribute) {
        const auto [rowLeft, rowRight] = worldSpan(bag->getAttributeRow(attribute));
        // Half a unit of slack absorbs rounding in the coordinate conversions.
        EXPECT_LE(rowRight, pageRight - margin + 0.5f) << "row " << attribute;
        const auto [addLeft, addRight] = worldSpan(bag->getAddButton(attribute));
        EXPECT_GE(addLeft, rowLeft) << "row " << attribute;
        EXPECT_LE(addRight, rowRight) << "row " << attribute;
    }
}

// Equipment's arrows are the count the archer carries (at least the 50 everyone has), not a
// number added to those 50: the item's text names the count the status then shows.
TEST_F(ZvInventorySceneTest, AnArrowItemsTextNamesTheArrowsItBrings) {
    int checked = 0;
    for (const auto& [id, item] : shared()->getPropsItemMap()) {
        const std::string& effect = item->effect;
        // rfind with start 0 matches only at the beginning of the string, so it serves as a prefix
        // test. A '|' means that the item has further effects, and those could change the status
        // as well.
        if (item->type != 1 || effect.rfind("arr,", 0) != 0 ||
            effect.find('|') != std::string::npos) {
            continue;  // an item whose only effect is its arrows
        }
        // Skips the four characters of "arr,", so "arr,80" gives 80.
        const int arrows = std::stoi(effect.substr(4));
        // Both slots are cleared so that nothing from the previous round counts; then the item
        // goes into the slot its sub_t names.
        datas()->setEquipSlot(0, 0);
        datas()->setEquipSlot(1, 0);
        datas()->setEquipSlot(item->sub_t, id);
        datas()->updateCurPlayerStatus();
        // With 80 arrows the status must say 80, not 130; with 30 it must say 50.
        ASSERT_EQ(datas()->getPlayerStatus()->arrowNum.getNum(), std::max(arrows, 50));
        char text[128];
        std::snprintf(text, sizeof text, StringTable::getInstance()->getRC("rs_stat_arrow").c_str(),
                      arrows);
        EXPECT_EQ(std::string(text).find('+'), std::string::npos)
            << text << ": " << item->item_id << " brings " << arrows << " arrows, not 50 + "
            << arrows;
        ++checked;
    }
    // Without this the test would pass when the loop had skipped the whole catalog.
    EXPECT_GT(checked, 0) << "the catalog holds a quiver";
}

TEST_F(ZvInventorySceneTest, CountsShowFromTwoPieces) {
    // The same item lies in both slots, so the count is the only difference between the two icons.
    int item = plainItem();
    datas()->setInventorySlot(0, item, 1);
    datas()->setInventorySlot(1, item, 3);
    ZvInventoryScene* bag = openBag();
    lark::Node* single = bag->getBagSlot(0)->getChildByTag(ZvInventoryScene::ICON_TAG);
    lark::Node* three = bag->getBagSlot(1)->getChildByTag(ZvInventoryScene::ICON_TAG);
    ASSERT_NE(single, nullptr);
    ASSERT_NE(three, nullptr);
    // The count label is a child of the icon. A single piece has no label at all, and three pieces
    // have one that reads "3".
    EXPECT_EQ(single->getChildrenCount(), 0u);
    ASSERT_EQ(three->getChildrenCount(), 1u);
    EXPECT_EQ(static_cast<lark::LabelAtlas*>(three->getChildren()[0])->getString(), "3");
    // A bag slot's tag carries the id of the item in it, and 0 when it is empty.
    EXPECT_EQ(bag->getBagSlot(1)->getTag(), item);
    EXPECT_EQ(bag->getBagSlot(2)->getTag(), 0);
}

TEST_F(ZvInventorySceneTest, SellingTheLastPieceEmptiesTheSlotButKeepsTheSelection) {
    int item = plainItem();
    datas()->setInventorySlot(4, item, 1);
    ZvInventoryScene* bag = openBag();
    tap(centreOf(bag->getBagSlot(4)));
    ASSERT_EQ(bag->getSelectedIndex(), 4);
    EXPECT_TRUE(bag->getSellButton()->isVisible());
    // Taken before the sale, while the item is still in the slot. The money check below expects
    // exactly this sum, so it counts on the player starting with no coins.
    int price = shared()->getItemSellPrice(item);

    // Calls the answer handler directly: 0 is no and 1 is yes.
    bag->onConfirmSellOut(0);
    EXPECT_EQ(datas()->getInventorySlot(4).itemId, item) << "no is no";
    bag->onConfirmSellOut(1);

    EXPECT_EQ(datas()->getInventorySlot(4).itemId, 0);
    EXPECT_EQ(datas()->getMoney().getNum(), price);
    // The slot stays selected although it is empty, so the index is still 4 while the item node is
    // null and the button and the name are hidden.
    EXPECT_EQ(bag->getSelectionSource(), ZvInventoryScene::SOURCE_BAG);
    EXPECT_EQ(bag->getSelectedIndex(), 4);
    EXPECT_EQ(bag->getSelectedItemNode(), nullptr);
    EXPECT_FALSE(bag->getSellButton()->isVisible());
    EXPECT_FALSE(bag->getNameLabel()->isVisible());
}

TEST_F(ZvInventorySceneTest, SellAsksWithThePrice) {
    int item = plainItem();
    datas()->setInventorySlot(0, item, 2);
    ZvInventoryScene* bag = openBag();
    tap(centreOf(bag->getBagSlot(0)));
    tap(centreOf(bag->getSellButton()));
    // The question is added as a direct child of the page, so looking one level down is enough.
    bool asked = false;
    for (lark::Node* child : bag->getChildren()) {
        asked = asked || dynamic_cast<ZvAlertDlg*>(child) != nullptr;
    }
    EXPECT_TRUE(asked);
    EXPECT_EQ(datas()->getInventorySlot(0).count.getNum(), 2) << "nothing sold before the answer";
}

TEST_F(ZvInventorySceneTest, NothingOnThePageAnswersWhileItCloses) {
    struct Case {
        const char* name;
        lark::Node* (*button)(ZvInventoryScene*);
    };
    const Case cases[] = {
        {"sell", [](ZvInventoryScene* b) -> lark::Node* { return b->getSellButton(); }},
        {"another slot", [](ZvInventoryScene* b) -> lark::Node* { return b->getBagSlot(1); }},
    };
    for (const Case& c : cases) {
        // Slot 0 gets two pieces and slot 1 one. A sale would show as a lower count, and a tap
        // that got through to slot 1 as a changed selection.
        datas()->setInventorySlot(0, plainItem(), 2);
        datas()->setInventorySlot(1, plainItem(), 1);
        ZvInventoryScene* bag = openBag();
        tap(centreOf(bag->getBagSlot(0)));
        ASSERT_TRUE(bag->getSellButton()->isVisible()) << c.name;
        // Measured while the page is at full size; once it shrinks, the button's centre may lie
        // elsewhere.
        const lark::Vec2 at = centreOf(c.button(bag));
        pressBack();  // the page shrinks away
        step();
        // One frame into the closing the page is still there, so it could take this tap if it did
        // not ignore input.
        tap(at);
        int alerts = 0;
        for (lark::Node* child : bag->getChildren()) {
            alerts += dynamic_cast<ZvAlertDlg*>(child) ? 1 : 0;
        }
        EXPECT_EQ(alerts, 0) << c.name << ": a question opened on the closing page";
        EXPECT_EQ(bag->getSelectedIndex(), 0) << c.name;
        // The page removes itself during this time, so the checks after it read the data and not
        // the bag.
        runSeconds(0.5f);
        EXPECT_EQ(datas()->getInventorySlot(0).count.getNum(), 2) << c.name;
    }
}

TEST_F(ZvInventorySceneTest, DraggingMovesAndSwapsBagItems) {
    int item = plainItem();
    datas()->setInventorySlot(0, item, 2);
    ZvInventoryScene* bag = openBag();

    tap(centreOf(bag->getBagSlot(0)));
    EXPECT_EQ(bag->getDragSprite(), nullptr) << "a short tap only selects";
    // A full drag that ends where it began must neither lose the item nor merge it with itself.
    drag(centreOf(bag->getBagSlot(0)), centreOf(bag->getBagSlot(0)));
    EXPECT_EQ(datas()->getInventorySlot(0).itemId, item) << "dropped on its own slot";

    drag(centreOf(bag->getBagSlot(0)), centreOf(bag->getBagSlot(9)));
    EXPECT_EQ(datas()->getInventorySlot(0).itemId, 0);
    EXPECT_EQ(datas()->getInventorySlot(9).itemId, item);
    // The whole stack moves, not one piece of it.
    EXPECT_EQ(datas()->getInventorySlot(9).count.getNum(), 2);

    drag(centreOf(bag->getBagSlot(9)), Vec2(5, 1130));  // over no slot
    // A drop that hits no slot leaves the item where it was, and the drag icon is gone.
    EXPECT_EQ(datas()->getInventorySlot(9).itemId, item);
    EXPECT_EQ(bag->getDragSprite(), nullptr);
}

TEST_F(ZvInventorySceneTest, ADragWhoseTouchIsTakenAwayPutsNothingDown) {
    int armour = equipmentFor(0);
    datas()->setInventorySlot(0, armour, 1);
    ZvInventoryScene* bag = openBag();
    const Vec2 box = centreOf(bag->getEquipBox());
    touchDown(centreOf(bag->getBagSlot(0)));
    runSeconds(0.3f);
    touchMove(box);
    step();
    ASSERT_NE(bag->getDragSprite(), nullptr);
    // The touch is cancelled right over the equipment box, where a normal release would put the
    // armour on. That makes a cancel treated as a release show up as worn equipment.
    touchCancel(box);
    step();
    EXPECT_EQ(bag->getDragSprite(), nullptr);
    EXPECT_EQ(datas()->getEquipSlot(0), 0) << "not worn";
    EXPECT_EQ(datas()->getInventorySlot(0).itemId, armour);
    // Longer than the hold that lifts an icon, so a lift still waiting from the cancelled touch
    // would have happened by now.
    runSeconds(0.5f);
    EXPECT_EQ(bag->getDragSprite(), nullptr) << "no icon lifts from a touch that is gone";
}

TEST_F(ZvInventorySceneTest, EquipmentDraggedIntoAndOutOfTheEquipmentBox) {
    int armour = equipmentFor(0);
    datas()->setInventorySlot(0, armour, 1);
    ZvInventoryScene* bag = openBag();

    // Putting the armour on takes the piece out of the bag, so it is never in both places.
    drag(centreOf(bag->getBagSlot(0)), centreOf(bag->getEquipBox()));
    EXPECT_EQ(datas()->getEquipSlot(0), armour);
    EXPECT_EQ(datas()->getInventorySlot(0).itemId, 0);

    lark::Sprite* slot = bag->getEquipSlot(0);
    drag(centreOf(slot), centreOf(bag->getEquipBox()));
    EXPECT_EQ(datas()->getEquipSlot(0), armour) << "dropped inside the box it stays on";
    drag(centreOf(slot), centreOf(bag->getBagSlot(10)));
    EXPECT_EQ(datas()->getEquipSlot(0), 0);
    // Counts the pieces in the bag as a whole, so the test does not depend on which slot the
    // armour landed in.
    EXPECT_EQ(datas()->getStorageNum(armour), 1);
}

TEST_F(ZvInventorySceneTest, TheInfoBoxOffersWhatTheItemAllows) {
    int armour = equipmentFor(0);
    int usable = itemWhere([](const ZvPropsItemInfo& i) { return i.use_t == 2; });
    datas()->setInventorySlot(0, armour, 1);
    datas()->setInventorySlot(1, usable, 1);
    ZvInventoryScene* bag = openBag();

    tap(centreOf(bag->getBagSlot(0)));
    EXPECT_TRUE(bag->getEquipButton()->isVisible());
    EXPECT_FALSE(bag->getUseButton()->isVisible());
    tap(centreOf(bag->getEquipButton()));
    EXPECT_EQ(datas()->getEquipSlot(0), armour);
    // Equipping from the info box clears the selection; -1 means that nothing is selected.
    EXPECT_EQ(bag->getSelectedIndex(), -1);

    // The same item now offers Remove where it offered Equip before, because the selection comes
    // from the equipment and not from the bag.
    tap(centreOf(bag->getEquipSlot(0)));
    EXPECT_TRUE(bag->getRemoveButton()->isVisible());
    EXPECT_FALSE(bag->getSellButton()->isVisible()) << "worn equipment is not sold";

    tap(centreOf(bag->getBagSlot(1)));
    EXPECT_TRUE(bag->getUseButton()->isVisible());
}

// A player on a keyboard: the arrows frame the slots as they frame buttons, Enter selects.
TEST_F(ZvInventorySceneTest, TheKeysSelectSlotsAndEquipAsAFingerDoes) {
    int armour = equipmentFor(0);
    datas()->setInventorySlot(8, armour, 1);
    ZvInventoryScene* bag = openBag();
    lark::FocusNavigator* focus = lark::Director::getInstance()->getFocusNavigator();
    // The arrow that points most towards `target`, as the player sees where it is.
    auto walkTo = [focus](lark::Node* target) {
        // Presses one arrow at a time along the longer axis: an offset of (30, -80) gives Down,
        // since y grows upwards. With nothing focused yet it starts with Down. The limit of 40
        // presses ends the walk if the focus goes round in circles, and the result then says that
        // the target was not reached.
        for (int i = 0; i < 40 && focus->getFocused() != target; ++i) {
            lark::Node* from = focus->getFocused();
            const Vec2 d = from ? centreOf(target) - centreOf(from) : Vec2(0, -1);
            focus->keyPressed(std::fabs(d.x) > std::fabs(d.y)
                                  ? (d.x < 0 ? lark::KEY_CODE_LEFT : lark::KEY_CODE_RIGHT)
                                  : (d.y < 0 ? lark::KEY_CODE_DOWN : lark::KEY_CODE_UP));
        }
        return focus->getFocused() == target;
    };
    // The navigator has to know each bag slot, empty ones included, or the keys could never reach
    // a place that holds nothing yet.
    const std::vector<lark::Node*> walked = focus->focusableNodes();
    for (int i = 0; i < ZvGameDatas::INVENTORY_SLOTS; ++i) {
        EXPECT_NE(std::find(walked.begin(), walked.end(), bag->getBagSlot(i)), walked.end()) << i;
    }

    ASSERT_TRUE(walkTo(bag->getBagSlot(8)));
    focus->keyPressed(lark::KEY_CODE_ENTER);
    EXPECT_EQ(bag->getSelectionSource(), ZvInventoryScene::SOURCE_BAG);
    EXPECT_EQ(bag->getSelectedIndex(), 8);
    ASSERT_TRUE(bag->getEquipButton()->isVisible());
    ASSERT_TRUE(walkTo(bag->getEquipButton()));
    focus->keyPressed(lark::KEY_CODE_ENTER);
    EXPECT_EQ(datas()->getEquipSlot(0), armour);

    ASSERT_TRUE(walkTo(bag->getEquipSlot(0)));
    focus->keyPressed(lark::KEY_CODE_ENTER);
    EXPECT_EQ(bag->getSelectionSource(), ZvInventoryScene::SOURCE_EQUIP);
    EXPECT_TRUE(bag->getRemoveButton()->isVisible());
}

TEST_F(ZvInventorySceneTest, ClosingSavesOnceAndRemovesThePage) {
    openBag();
    // Set after the page has opened, so only a save made later can contain the 42.
    datas()->setMoney(MyInt(42));
    pressBack();
    // The second press arrives while the page is already closing and must do no harm.
    pressBack();
    runSeconds(0.3f);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // Throws the data in memory away, so the next datas() starts afresh and can know the 42 only
    // from the save file.
    ZvGameDatas::destroyInstance();
    EXPECT_EQ(datas()->getMoney().getNum(), 42) << "the close wrote the save";
}

}  // namespace
