/*
 * Runs the bag and equipment page around one selection: a source, an index and the icon node drawn
 * for it. onCreate builds the nodes, then updateSlotItemInfos redraws the slots from ZvGameDatas,
 * finds the selected icon again and ends in updateCurItemInfo, which fills the info box and picks
 * its buttons. A touch selects an icon, update turns a held touch into a drag, and a drop uses the
 * same equip and remove handlers as the buttons. Item changes go to ZvGameDatas first and are
 * followed by a redraw, because the icon nodes do not survive one.
 */
#include "scenes/ZvInventoryScene.h"

#include <algorithm>
#include <cstdio>

#include "app/ZvGameUtils.h"
#include "data/StringTable.h"
#include "data/ZvGameShared.h"
#include "data/ZvPropsCmdItem.h"
#include "data/ZvPropsItemInfo.h"
#include "data/ZvRefList.h"
#include "data/ZvSafeFormat.h"
#include "engine/event/Touch.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/text/LabelAtlas.h"
#include "engine/text/LabelBMFont.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "platform/ZvSound.h"
#include "save/ZvGameDatas.h"
#include "scenes/ZvStoreScene.h"
#include "ui/ZvAlertDlg.h"
#include "ui/ZvCtlMoneyBox.h"
#include "ui/ZvDialogFrame.h"
#include "ui/ZvGameFonts.h"

namespace {
// onCreate loads the sheet and cleanUpScene drops it, both by this name.
const char* const SHEET = "tpInventoryScene.plist";
constexpr int BAG_COLUMNS = 7;
// Distance between neighbouring slot centres, both across and down.
constexpr float SLOT_STEP = 78.0f;
// The selected item's texts in the info box: the name left of the sell price, the description
// left of the buttons ("cm_btn_blank1.png", 116 wide, centred 64 from the box's right edge).
constexpr float INFO_NAME_WIDTH = 250.0f;
// Height limit when the item's name is shrunk to fit.
constexpr float INFO_LINE_HEIGHT = 36.0f;
// Counted from infoNode at x 84, so the text ends at 84 + 346 = 430. The buttons' left edge is w -
// 122, which the text clears in a box at least 552 wide.
constexpr float INFO_TEXT_WIDTH = 346.0f;
constexpr float INFO_TEXT_HEIGHT = 72.0f;

void playClick() {
    ZvSound::getInstance()->playGameSound("sounds/se_click");
}
ZvGameShared* shared() {
    return ZvGameShared::getInstance();
}
ZvGameDatas* datas() {
    return ZvGameDatas::getInstance();
}

// Item pictures are loaded from files of their own, not as frames of the sheet, which lets update
// copy an icon for dragging from its texture alone.
lark::Sprite* itemIcon(const ZvPropsItemInfo& item) {
    return lark::Sprite::create("items_tex/" + item.icon);
}

// The sprite's own picture could be read: a missing texture leaves an empty sprite.
bool hasPicture(lark::Sprite* sprite) {
    return sprite->getTexture() != nullptr;
}

}  // namespace

ZvInventoryScene* ZvInventoryScene::createSceneLayer(void* param) {
    return createManaged<ZvInventoryScene>(param);
}

// Gives back the references taken in onCreate and buildBagGrid. Before onCreate the frame is null
// and the slot list empty, so there is nothing to release.
ZvInventoryScene::~ZvInventoryScene() {
    if (selectionFrame) {
        selectionFrame->release();
    }
    for (lark::Sprite* slot : bagSlots) {
        slot->release();
    }
}

// The order matters: the sheet is loaded before sprites ask for its frames by name, and the slots,
// the selection frame and the info box all exist before updateSlotItemInfos, which uses them
// without null checks. The page is left hidden; showUpPage opens it.
void ZvInventoryScene::onCreate(void*) {
    lark::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(SHEET);
    buildPageFrame(lark::Size(610, 730), standardPageCentre(), "txt_it_inventory.png",
                   [this](lark::Ref* s) { menuBtnCloseCallback(s); });
    statusPanel.buildLevelRow(pageNode);
    buildEquipBox();
    moneyBox = ZvCtlMoneyBox::create();
    moneyBox->setPosition(lark::Vec2(160, 36));
    moneyBox->setOpenCoinsPage([this](lark::EventListenerKeyboard* listener) {
        ZvStoreScene::openCoinsPage(listener, this);
    });
    addChild(moneyBox, 9);
    selectionFrame = lark::Sprite::createWithSpriteFrameName("it_item_sel_frame.png");
    selectionFrame->setAnchorPoint(lark::Vec2(0.5f, 0.5f));
    // The frame has no parent yet and later moves from slot to slot, so this reference keeps it
    // alive while it is detached.
    selectionFrame->retain();
    statusPanel.buildAttributeRows(pageNode, this);
    buildBagGrid();
    buildInfoBox();
    input.setTouchHandlers([this](lark::Touch* t, lark::Event* e) { return onTouchBegan(t, e); },
                           [this](lark::Touch* t, lark::Event* e) { onTouchMoved(t, e); },
                           [this](lark::Touch* t, lark::Event* e) { onTouchEnded(t, e); },
                           [this](lark::Touch*, lark::Event*) { onTouchCancelled(); });
    updateSlotItemInfos();
    setVisible(false);
}

// The slots are children of the box and placed from its right edge: centres at boxWidth - 146 and
// boxWidth - 56 lie 90 apart. The whole box, not just its slots, is the drop area for equipping.
void ZvInventoryScene::buildEquipBox() {
    equipBox = lark::Sprite::createWithSpriteFrameName("it_equip_box_bg.png");
    equipBox->setAnchorPoint(lark::Vec2(0, 1));
    equipBox->setPosition(lark::Vec2(-275, 255));
    pageNode->addChild(equipBox, 1);
    float boxWidth = equipBox->getContentSize().width;
    statusPanel.buildFigures(equipBox);
    equipSlot1 = lark::Sprite::createWithSpriteFrameName("it_item_equip_slot.png");
    equipSlot1->setPosition(lark::Vec2(boxWidth - 146, 58));
    equipBox->addChild(equipSlot1);
    equipSlot2 = lark::Sprite::createWithSpriteFrameName("it_item_equip_slot.png");
    equipSlot2->setPosition(lark::Vec2(boxWidth - 56, 58));
    equipBox->addChild(equipSlot2);
    // Enter on a framed slot taps it, so the keys select items as a finger does.
    equipSlot1->setKeyFocusable(true);
    equipSlot2->setKeyFocusable(true);
}

// Slots are added row by row, so a slot's index is r * 7 + c, the same index datas() is asked for.
// Centres run from x -234 to -234 + 78 * 6 = 234, at y -17, -95 and -173; index 9 is row 1, column
// 2, at (-78, -95).
void ZvInventoryScene::buildBagGrid() {
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < BAG_COLUMNS; ++c) {
            lark::Sprite* slot = lark::Sprite::createWithSpriteFrameName("it_item_box_bg1.png");
            slot->setPosition(lark::Vec2(-234 + SLOT_STEP * float(c), -17 - SLOT_STEP * float(r)));
            pageNode->addChild(slot, 1);
            slot->setKeyFocusable(true);
            slot->retain();
            bagSlots.push_back(slot);
        }
    }
}

// Builds the box without an item; updateCurItemInfo fills and shows its parts for the selected
// one. Positions come from the box's own size, so texts and buttons keep their distance from its
// top and right edges.
void ZvInventoryScene::buildInfoBox() {
    infoBox = lark::Sprite::createWithSpriteFrameName("it_item_infobox.png");
    infoBox->setPosition(lark::Vec2(0, -282));
    pageNode->addChild(infoBox, 1);
    const lark::Size& size = infoBox->getContentSize();
    float w = size.width;
    float h = size.height;
    iconHolder = lark::Node::create();
    iconHolder->setPosition(lark::Vec2(44, h * 0.5f));
    infoBox->addChild(iconHolder);
    nameLabel = ZvGameFonts::createLabel("");
    nameLabel->setAnchorPoint(lark::Vec2::ZERO);
    nameLabel->setPosition(lark::Vec2(84, h - 38));
    infoBox->addChild(nameLabel);
    priceLabel = ZvGameFonts::createNumberLabel("0");
    // Anchored on the right at w - 130, the price grows leftwards and stays 8 clear of the
    // buttons, whose left edge is w - 122.
    priceLabel->setAnchorPoint(lark::Vec2(1, 0));
    priceLabel->setPosition(lark::Vec2(w - 130, h - 36));
    lark::Sprite* coin = lark::Sprite::createWithSpriteFrameName("it_icon_sellprice.png");
    coin->setAnchorPoint(lark::Vec2(1, 0));
    // As a child of the label at x -5, the coin stays just left of the first digit however wide
    // the price gets, and is hidden along with it.
    coin->setPosition(lark::Vec2(-5, 0));
    priceLabel->addChild(coin);
    infoBox->addChild(priceLabel);
    infoNode = lark::Node::create();
    infoNode->setPosition(lark::Vec2(84, h - 40));
    infoBox->addChild(infoNode);

    auto button = [](const char* blank, const char* blankOn, lark::Vec2 at, const char* icon,
                     const char* caption, float gap, std::function<void(lark::Ref*)> handler) {
        lark::MenuItemSprite* item =
            ZvDialogFrame::createItem(blank, blankOn, "", std::move(handler));
        item->setPosition(at);
        ZvGameUtils::createBtnIconAndText(item, icon, caption, gap);
        return item;
    };
    useItem = button("cm_btn_blank1.png", "cm_btn_blank1_on.png", lark::Vec2(w - 64, h - 33),
                     "it_icon_use.png", "txt_it_btn_use.png", 3,
                     [this](lark::Ref* s) { menuBtnUseCallback(s); });
    sellItem = button("cm_btn_blank2.png", "cm_btn_blank2_on.png", lark::Vec2(w - 64, h - 76),
                      "it_icon_sellprice.png", "txt_it_btn_sell.png", 3,
                      [this](lark::Ref* s) { menuBtnSellCallback(s); });
    // Use, equip and remove share one position, which works because updateCurItemInfo shows at
    // most one of them at a time.
    equipItem = button("cm_btn_blank1.png", "cm_btn_blank1_on.png", lark::Vec2(w - 64, h - 33),
                       "it_icon_uparrow.png", "txt_it_btn_equip.png", 6,
                       [this](lark::Ref* s) { menuBtnEquipCallback(s); });
    removeItem = button("cm_btn_blank1.png", "cm_btn_blank1_on.png", lark::Vec2(w - 64, h - 33),
                        "it_icon_downarrow.png", "txt_it_btn_remove.png", 6,
                        [this](lark::Ref* s) { menuBtnRemoveCallback(s); });
    lark::Menu* menu = lark::Menu::create();
    // With the menu at the box's origin, the item positions above are box coordinates.
    menu->setPosition(lark::Vec2::ZERO);
    for (lark::MenuItemSprite* item : {useItem, sellItem, equipItem, removeItem}) {
        menu->addChild(item);
    }
    infoBox->addChild(menu, 1);
}

// ---- status panel -----------------------------------------------------------------------

void ZvInventoryScene::updateStatuInfo() {
    statusPanel.refresh();
}

// The three add buttons differ only in the attribute they name; statusPanel does the spending.
void ZvInventoryScene::menuBtnAddStrCallback(lark::Ref*) {
    statusPanel.spendStatusPoint(ZvInventoryStatusPanel::STRENGTH);
}
void ZvInventoryScene::menuBtnAddAccrCallback(lark::Ref*) {
    statusPanel.spendStatusPoint(ZvInventoryStatusPanel::ACCURACY);
}
void ZvInventoryScene::menuBtnAddCtrlCallback(lark::Ref*) {
    statusPanel.spendStatusPoint(ZvInventoryStatusPanel::CONTROL);
}

// ---- slots and the info box ------------------------------------------------------------

void ZvInventoryScene::fillSlot(lark::Sprite* slot, int itemId, int count, bool selectedHere) {
    // Ids below 1 stand for an empty slot and skip the lookup. An id the catalog does not know is
    // drawn as empty too, although datas() still holds it.
    ZvPropsItemInfo* item = itemId >= 1 ? shared()->getPropsInfo(itemId) : nullptr;
    if (!item) {
        // Tag 0 marks the slot as drawn empty; updateSlotItemInfos reads it to decide whether an
        // equipment slot gets its placeholder.
        slot->setTag(0);
        return;
    }
    lark::Sprite* icon = itemIcon(*item);
    // Both equipment slots have the first slot's size, so one centre serves all.
    const lark::Size& size = equipSlot1->getContentSize();
    icon->setPosition(lark::Vec2(size.width * 0.5f, size.height * 0.5f));
    // onTouchBegan finds the item by ICON_TAG, and z-order 2 keeps the icon above the selection
    // frame, which joins the same slot at 0.
    slot->addChild(icon, 2, ICON_TAG);
    // A number appears only from 2 up, so single items and equipment, which is passed as 1, show
    // none. It hangs on the icon's lower right corner and goes when the icon goes.
    if (count >= 2) {
        lark::LabelAtlas* number = ZvGameFonts::createNumberLabel(count);
        number->setAnchorPoint(lark::Vec2(1, 0));
        number->setScale(0.7f);
        number->setPosition(lark::Vec2(icon->getContentSize().width, 0));
        icon->addChild(number);
    }
    if (selectedHere) {
        // The previous icon went with the slot's old children, so the selection is tied to the new
        // one here.
        selectedItemNode = icon;
    }
    slot->setTag(itemId);
}

// Purchases show up in the slots through the redraw; the money box then gets the same notice for
// its own part.
void ZvInventoryScene::StoreSceneDismissed() {
    updateSlotItemInfos();
    moneyBox->StoreSceneDismissed();
}

// Rebuilds the contents of the slots from datas(). Source and index outlive the redraw: after one
// of 3 items is sold the slot still holds 2, and fillSlot selects it again. Once the slot is
// empty, selectedItemNode stays null and the info box goes blank.
void ZvInventoryScene::updateSlotItemInfos() {
    selectedItemNode = nullptr;
    // The frame may be a child of one of the slots, so it is taken out, without cleanup, before
    // they drop their children.
    selectionFrame->removeFromParentAndCleanup(false);
    equipSlot1->removeAllChildren();
    equipSlot2->removeAllChildren();
    for (lark::Sprite* slot : bagSlots) {
        slot->removeAllChildren();
    }
    // Both arrays have two entries, so EQUIP_SLOTS must not exceed 2.
    lark::Sprite* equipSlots[2] = {equipSlot1, equipSlot2};
    const char* placeholders[2] = {"it_item_equip_slot1.png", "it_item_equip_slot2.png"};
    for (int k = 0; k < ZvGameDatas::EQUIP_SLOTS; ++k) {
        fillSlot(equipSlots[k], datas()->getEquipSlot(k), 1,
                 selectionSource == SOURCE_EQUIP && selectedIndex == k);
        if (equipSlots[k]->getTag() == 0) {
            lark::Sprite* empty = lark::Sprite::createWithSpriteFrameName(placeholders[k]);
            const lark::Size& size = equipSlots[k]->getContentSize();
            empty->setPosition(lark::Vec2(size.width * 0.5f, size.height * 0.5f));
            equipSlots[k]->addChild(empty, 1, PLACEHOLDER_TAG);
        }
    }
    // Guards the indexing below: with fewer slot sprites than INVENTORY_SLOTS the bag is left
    // undrawn. buildBagGrid makes 3 * 7 = 21.
    if (bagSlots.size() >= size_t(ZvGameDatas::INVENTORY_SLOTS)) {
        for (int i = 0; i < ZvGameDatas::INVENTORY_SLOTS; ++i) {
            const ZvGameDatas::InventorySlot& entry = datas()->getInventorySlot(i);
            fillSlot(bagSlots[size_t(i)], entry.itemId, entry.count.getNum(),
                     selectionSource == SOURCE_BAG && selectedIndex == i);
        }
    }
    updateStatuInfo();
    // Comes after the loops because it reads the selectedItemNode they have just set.
    updateCurItemInfo();
}

// Reads the id from datas(), not from a slot's tag, so it is current even before a redraw. No
// selection or an index out of range gives 0.
int ZvInventoryScene::selectedItemId() const {
    if (selectionSource == SOURCE_BAG && selectedIndex >= 0 &&
        selectedIndex < ZvGameDatas::INVENTORY_SLOTS) {
        return datas()->getInventorySlot(selectedIndex).itemId;
    }
    if (selectionSource == SOURCE_EQUIP && selectedIndex >= 0 &&
        selectedIndex < ZvGameDatas::EQUIP_SLOTS) {
        return datas()->getEquipSlot(selectedIndex);
    }
    return 0;
}

// True means getPropsInfo knows the selected id, so a caller that has checked this can use the
// item without a null check.
bool ZvInventoryScene::isSelectionInCatalog() const {
    int id = selectedItemId();
    return id >= 1 && shared()->getPropsInfo(id) != nullptr;
}

// Starts from a blank box and fills it step by step, so an early return leaves the remaining texts
// and buttons hidden.
void ZvInventoryScene::updateCurItemInfo() {
    for (lark::Node* node :
         {static_cast<lark::Node*>(useItem), static_cast<lark::Node*>(sellItem),
          static_cast<lark::Node*>(equipItem), static_cast<lark::Node*>(removeItem),
          static_cast<lark::Node*>(nameLabel), static_cast<lark::Node*>(priceLabel)}) {
        node->setVisible(false);
    }
    iconHolder->removeAllChildren();
    infoNode->removeAllChildren();
    if (!selectedItemNode) {
        return;
    }
    int id = selectedItemId();
    if (id <= 0) {
        return;
    }
    // A node has one parent at a time, so the frame leaves its old slot before it joins this one.
    // It sits behind the icon and is placed before the catalog lookup, so it does not depend on
    // the item's details.
    selectionFrame->removeFromParentAndCleanup(false);
    selectedItemNode->getParent()->addChild(selectionFrame, 0);
    selectionFrame->setPosition(selectedItemNode->getPosition());

    ZvPropsItemInfo* item = shared()->getPropsInfo(id);
    if (!item) {
        return;
    }
    lark::Sprite* icon = itemIcon(*item);
    // Without a picture the box stays without name, price and buttons.
    if (!hasPicture(icon)) {
        return;
    }
    iconHolder->addChild(icon);
    nameLabel->setString(item->getItemName(datas()->getCurLanguage()));
    // Has to follow setString, as the scale depends on the new text.
    nameLabel->shrinkToFit(INFO_NAME_WIDTH, INFO_LINE_HEIGHT);
    nameLabel->setVisible(true);
    shared()->fillItemInfoNode(id, infoNode, INFO_TEXT_WIDTH, true, INFO_TEXT_HEIGHT);
    int price = shared()->getItemSellPrice(id);
    // Price and sell button appear together and only for bag items; an equipped item has to be
    // taken off first, and an item priced 0 cannot be sold.
    if (selectionSource == SOURCE_BAG && price > 0) {
        priceLabel->setString(std::to_string(price));
        priceLabel->setVisible(true);
        sellItem->setVisible(true);
    }
    // For type 1 the source decides: an equipped item offers remove, a bag item offers equip.
    // Other types offer use when use_t is 2, and otherwise neither of the three.
    if (item->type == 1) {
        (selectionSource == SOURCE_EQUIP ? removeItem : equipItem)->setVisible(true);
    } else if (item->use_t == 2) {
        useItem->setVisible(true);
    }
}

// Leaves selectedItemNode as it is, so updateSlotItemInfos must follow: it resets the node and,
// with no source set, matches no slot.
void ZvInventoryScene::clearSelection() {
    selectionSource = SOURCE_NONE;
    selectedIndex = -1;
}

// ---- item actions -------------------------------------------------------------------------

// Every action needs a selected item; a button (not a drag) clicks. Use and sell work only on
// a bag slot holding a catalog item.
bool ZvInventoryScene::beginItemAction(lark::Ref* sender, bool bagItemOnly) {
    if (!selectedItemNode) {
        return false;
    }
    // dropDraggedItem passes a null sender, which keeps a drop silent.
    if (sender) {
        playClick();
    }
    return !bagItemOnly || (selectionSource == SOURCE_BAG && isSelectionInCatalog());
}

void ZvInventoryScene::menuBtnEquipCallback(lark::Ref* sender) {
    if (!beginItemAction(sender, false)) {
        return;
    }
    // The index means a bag slot here: the equip button shows only for bag items, and
    // dropDraggedItem checks the source before it calls.
    datas()->equipTagSlotItem(selectedIndex);
    // Otherwise the redraw would select whatever the bag slot holds after the change.
    clearSelection();
    updateSlotItemInfos();
}

void ZvInventoryScene::menuBtnRemoveCallback(lark::Ref* sender) {
    if (!beginItemAction(sender, false)) {
        return;
    }
    // On failure source and index are kept, so the redraw below finds the item in its equipment
    // slot and selects it again.
    if (datas()->removeTagSlotEquip(selectedIndex)) {
        clearSelection();
    } else {
        shared()->showToastInfos(StringTable::getInstance()->getRC("rs_txt_inventory_full").c_str(),
                                 this, 1.5f);
    }
    updateSlotItemInfos();
}

// Only asks the question; the sale itself is done in onConfirmSellOut. beginItemAction has made
// sure by now that the id is in the catalog.
void ZvInventoryScene::menuBtnSellCallback(lark::Ref* sender) {
    if (!beginItemAction(sender, true)) {
        return;
    }
    int price = shared()->getItemSellPrice(selectedItemId());
    std::string question =
        ZvSafeFormat::formatInts(StringTable::getInstance()->getRC("rs_txt_confirm_sell"), {price});
    ZvAlertDlg::showAskDlg(
        question, this, 999, [this](int result) { onConfirmSellOut(result); }, getOwnKeyListener());
}

// Any result but 1 counts as a refusal. The selection is checked again because it, not the dialog,
// tells which slot to sell from.
void ZvInventoryScene::onConfirmSellOut(int result) {
    if (result != 1 || selectionSource != SOURCE_BAG || !isSelectionInCatalog()) {
        return;
    }
    // Read before the removal, which may empty the slot and leave no id to look up.
    int price = shared()->getItemSellPrice(selectedItemId());
    // One unit goes per confirmation, at the price of one: a stack of 3 at 50 becomes 2 and adds
    // 50.
    datas()->removeTagSlotItem(selectedIndex, 1);
    datas()->addMoney(price);
    updateSlotItemInfos();
}

// Turns the item's effect into commands and acts on "rst_sp" alone, passing over the others. The
// item is not spent here but in onConfirmResetSp, so a refusal costs nothing.
void ZvInventoryScene::menuBtnUseCallback(lark::Ref* sender) {
    if (!beginItemAction(sender, true)) {
        return;
    }
    ZvPropsItemInfo* item = shared()->getPropsInfo(selectedItemId());
    ZvRefList<ZvPropsCmdItem> commands;
    ZvGameShared::getItemCmdList(item->effect, commands);
    for (ZvPropsCmdItem* command : commands) {
        if (command->cmd == "rst_sp") {
            ZvAlertDlg::showAskDlg(
                StringTable::getInstance()->getRC("rs_txt_confirm_resetsp"), this, 999,
                [this](int result) { onConfirmResetSp(result); }, getOwnKeyListener());
        }
    }
    updateSlotItemInfos();
}

void ZvInventoryScene::onConfirmResetSp(int result) {
    if (result != 1) {
        return;
    }
    playClick();
    // Only a bag slot can hold the reset item that asked the question.
    if (selectionSource == SOURCE_BAG && isSelectionInCatalog()) {
        // The reset and the loss of one item share the check above: if the selection is no longer
        // a catalog item in the bag, neither happens.
        shared()->resetStatusPts();
        datas()->removeTagSlotItem(selectedIndex, 1);
    }
    updateSlotItemInfos();
}

// ---- touches and dragging -----------------------------------------------------------------

bool ZvInventoryScene::slotContains(lark::Node* slot, const lark::Vec2& worldPoint) {
    // The bounding box is in the coordinates of the slot's parent, so the point is converted to
    // the parent's space and not to the slot's.
    lark::Vec2 local = slot->getParent()->convertToNodeSpace(worldPoint);
    return slot->getBoundingBox().containsPoint(local);
}

// Slots are tested with the world point, while touchPosition is kept in the page's space, where
// the drag sprite lives. Looking the icon up by ICON_TAG means a placeholder does not count as an
// item. The hold time restarts with the touch, so an earlier one cannot shorten the wait for a
// drag.
bool ZvInventoryScene::onTouchBegan(lark::Touch* touch, lark::Event*) {
    touchDown = true;
    touchPosition = convertToNodeSpace(touch->getLocation());
    holdTime = 0;
    dragSprite = nullptr;
    lark::Vec2 world = touch->getLocation();
    lark::Sprite* equipSlots[2] = {equipSlot1, equipSlot2};
    for (int k = 0; k < 2; ++k) {
        if (slotContains(equipSlots[k], world)) {
            selectedItemNode = equipSlots[k]->getChildByTag(ICON_TAG);
            if (selectedItemNode) {
                selectionSource = SOURCE_EQUIP;
                selectedIndex = k;
            }
        }
    }
    for (size_t i = 0; i < bagSlots.size(); ++i) {
        if (slotContains(bagSlots[i], world)) {
            selectedItemNode = bagSlots[i]->getChildByTag(ICON_TAG);
            if (selectedItemNode) {
                selectionSource = SOURCE_BAG;
                selectedIndex = int(i);
            }
            break;
        }
    }
    if (selectedItemNode) {
        updateCurItemInfo();
    }
    return true;
}

// Only records the point; update moves the drag sprite to it once per frame.
void ZvInventoryScene::onTouchMoved(lark::Touch* touch, lark::Event*) {
    touchPosition = convertToNodeSpace(touch->getLocation());
}

// With an item selected, a touch becomes a drag after DRAG_HOLD_SECONDS, whether or not it has
// moved: at 0.06 s a frame, the fourth frame reaches 0.24 and starts it.
void ZvInventoryScene::update(float dt) {
    if (!touchDown) {
        return;
    }
    holdTime += dt;
    if (selectedItemNode && holdTime >= DRAG_HOLD_SECONDS && !dragSprite) {
        lark::Texture2D* picture = static_cast<lark::Sprite*>(selectedItemNode)->getTexture();
        // A missing texture still gives an empty sprite, so the drag goes on and can end in a
        // drop.
        dragSprite = picture ? lark::Sprite::createWithTexture(picture) : lark::Sprite::create();
        addChild(dragSprite, 99);
    }
    // Also runs in the frame that creates the sprite, so it starts out under the finger.
    if (dragSprite) {
        dragSprite->setPosition(touchPosition);
    }
}

void ZvInventoryScene::onTouchEnded(lark::Touch* touch, lark::Event*) {
    touchDown = false;
    touchPosition = convertToNodeSpace(touch->getLocation());
    if (!dragSprite) {
        return;  // a plain tap only selects
    }
    dragSprite->removeFromParentAndCleanup(true);
    // Cleared at once, because the removal may have destroyed the sprite.
    dragSprite = nullptr;
    dropDraggedItem(touch->getLocation());
}

// The system took the touch away: a dragged item goes back where it was.
void ZvInventoryScene::onTouchCancelled() {
    touchDown = false;
    if (dragSprite) {
        dragSprite->removeFromParentAndCleanup(true);
        dragSprite = nullptr;
    }
}

// The place of release decides. An equipped item let go outside the equipment box is taken off,
// and inside it nothing changes. A bag item is equipped anywhere on that box, swapped when over
// another bag slot, and otherwise left where it was.
void ZvInventoryScene::dropDraggedItem(const lark::Vec2& world) {
    if (!isSelectionInCatalog()) {
        return;
    }
    bool onEquipBox = slotContains(equipBox, world);
    if (selectionSource == SOURCE_EQUIP) {
        if (!onEquipBox) {
            menuBtnRemoveCallback(nullptr);
        }
        return;
    }
    if (selectionSource != SOURCE_BAG) {
        return;
    }
    if (onEquipBox) {
        menuBtnEquipCallback(nullptr);
        return;
    }
    for (size_t i = 0; i < bagSlots.size(); ++i) {
        if (int(i) != selectedIndex && slotContains(bagSlots[i], world)) {
            // selectedIndex does not follow the dragged item, so the redraw selects what the
            // source slot holds after the swap.
            datas()->swapSlotItem(selectedIndex, int(i));
            updateSlotItemInfos();
            return;
        }
    }
}

// ---- life cycle ---------------------------------------------------------------------------

void ZvInventoryScene::showUpPage(lark::EventListenerKeyboard* opener) {
    openPage(opener);
    moneyBox->setAddBtnVisible(true, getOwnKeyListener());
    // The figures may have changed since onCreate drew them.
    updateStatuInfo();
}

void ZvInventoryScene::closePage() {
    // A repeated close, by button or back key, ends here before a second save.
    if (closing) {
        return;
    }
    ZvGameShared::getInstance()->saveGameData(getParent());  // the one save of this page
    beginClose([this] { onPageCloseDone(); });
}

void ZvInventoryScene::menuBtnCloseCallback(lark::Ref*) {
    playClick();
    closePage();
}

// The back key takes the close button's path, click sound included; the sender is not used there.
void ZvInventoryScene::backKeyPressed() {
    menuBtnCloseCallback(nullptr);
}

// Last step of a close, handed by closePage to beginClose. The delegate is told from finishClose's
// callback, and a page without one just closes.
void ZvInventoryScene::onPageCloseDone() {
    finishClose([this] {
        if (delegate) {
            delegate->inventorySceneDismissed();
        }
    });
}

// Dragging depends on the per-frame update: it counts the hold time and moves the sprite.
void ZvInventoryScene::onEnter() {
    ZvOverlayPage::onEnter();
    scheduleUpdate();
}

void ZvInventoryScene::onExit() {
    cleanUpScene();
    ZvOverlayPage::onExit();
}

void ZvInventoryScene::cleanUpScene() {
    unscheduleUpdate();
    stopAllActions();
    pause();
    lark::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(SHEET);
}
