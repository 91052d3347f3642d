// The player's status and bag: the status panel (level, experience, status points to spend)
// and 21 bag slots and 2 equipment slots whose items are selected, used, sold, equipped or
// dragged between slots, with the info box of the selected item. Saved once, when it closes.
#pragma once

#include <vector>

#include "scenes/ZvInventorySceneDelegate.h"
#include "scenes/ZvInventoryStatusPanel.h"
#include "scenes/ZvOverlayPage.h"
#include "scenes/ZvStoreSceneDelegate.h"

namespace lark {
class Event;
class LabelAtlas;
class LabelBMFont;
class MenuItemSprite;
class ProgressTimer;
class Sprite;
class Touch;
}  // namespace lark

class ZvCtlMoneyBox;

// Items stay in ZvGameDatas; the page keeps only which one is selected. selectionSource and
// selectedIndex name the slot and last across redraws, while selectedItemNode is the icon
// currently drawn for it and is replaced by each redraw. Code that changes items must therefore
// call updateSlotItemInfos before it relies on the node again.
class ZvInventoryScene : public ZvOverlayPage, public ZvStoreSceneDelegate {
  public:
    static constexpr int ICON_TAG = 86;
    // Marks the picture in an empty equipment slot; it differs from ICON_TAG so that a touch does
    // not take it for an item.
    static constexpr int PLACEHOLDER_TAG = 87;
    static constexpr int SOURCE_NONE = -1;
    // The source tells which list selectedIndex counts in: 3 is a bag slot with SOURCE_BAG, but
    // out of range with SOURCE_EQUIP.
    static constexpr int SOURCE_BAG = 0;
    static constexpr int SOURCE_EQUIP = 1;
    // A touch released sooner is a tap, which selects and moves nothing.
    static constexpr float DRAG_HOLD_SECONDS = 0.2f;

    static ZvInventoryScene* createSceneLayer(void* param);
    ~ZvInventoryScene() override;

    // The delegate is not owned and may be null. It is called at the end of closing, so it has to
    // be alive until then or be set back to null.
    virtual ZvInventorySceneDelegate* getDelegate() const { return delegate; }
    virtual void setDelegate(ZvInventorySceneDelegate* value) { delegate = value; }

    void onNotify(unsigned int, void*) override {}
    void cleanUpScene() override;
    void onCreate(void* data) override;
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

    void showUpPage(lark::EventListenerKeyboard* opener);
    void closePage();
    void backKeyPressed() override;
    void updateStatuInfo();
    // To be called after any change to the bag or the equipment. It destroys the slots' icons, so
    // node pointers fetched earlier, such as from getSelectedItemNode, are stale afterwards.
    void updateSlotItemInfos();
    // Refreshes the info box and the selection frame only; selectedItemNode must be null or point
    // to a live icon.
    void updateCurItemInfo();
    /// The store opened by the coins' "+" sells items too: the bag shows what was bought.
    void StoreSceneDismissed() override;

    void menuBtnAddStrCallback(lark::Ref* sender);
    void menuBtnAddAccrCallback(lark::Ref* sender);
    void menuBtnAddCtrlCallback(lark::Ref* sender);
    void menuBtnUseCallback(lark::Ref* sender);
    void menuBtnSellCallback(lark::Ref* sender);
    // A null sender stands for a drop instead of a click and plays no sound; the same holds for
    // remove.
    void menuBtnEquipCallback(lark::Ref* sender);
    void menuBtnRemoveCallback(lark::Ref* sender);
    void onConfirmSellOut(int result);
    void onConfirmResetSp(int result);
    void menuBtnCloseCallback(lark::Ref* sender);
    void onPageCloseDone();

    bool onTouchBegan(lark::Touch* touch, lark::Event* event);
    void onTouchMoved(lark::Touch* touch, lark::Event* event);
    void onTouchEnded(lark::Touch* touch, lark::Event* event);
    void onTouchCancelled();

    int getSelectionSource() const { return selectionSource; }
    int getSelectedIndex() const { return selectedIndex; }
    lark::Node* getSelectedItemNode() const { return selectedItemNode; }
    lark::Sprite* getDragSprite() const { return dragSprite; }
    // An index outside the built slots throws std::out_of_range, as does any index before
    // onCreate.
    lark::Sprite* getBagSlot(int index) const { return bagSlots.at(size_t(index)); }
    ZvCtlMoneyBox* getMoneyBox() const { return moneyBox; }
    // Any index other than 0 gives the second slot.
    lark::Sprite* getEquipSlot(int index) const { return index == 0 ? equipSlot1 : equipSlot2; }
    lark::Sprite* getEquipBox() const { return equipBox; }
    lark::Sprite* getSelectionFrame() const { return selectionFrame; }
    lark::MenuItemSprite* getUseButton() const { return useItem; }
    lark::MenuItemSprite* getSellButton() const { return sellItem; }
    lark::MenuItemSprite* getEquipButton() const { return equipItem; }
    lark::MenuItemSprite* getRemoveButton() const { return removeItem; }
    lark::MenuItemSprite* getAddButton(int attribute) const {
        return statusPanel.getAddButton(attribute);
    }
    lark::Node* getAttributeRow(int attribute) const {
        return statusPanel.getAttributeRow(attribute);
    }
    lark::Sprite* getStatusPointsCaption() const { return statusPanel.getStatusPointsCaption(); }
    lark::LabelAtlas* getStatusPointsLabel() const { return statusPanel.getStatusPointsLabel(); }
    lark::LabelBMFont* getNameLabel() const { return nameLabel; }
    lark::LabelAtlas* getPriceLabel() const { return priceLabel; }
    lark::ProgressTimer* getExpBar() const { return statusPanel.getExpBar(); }

  private:
    friend class BaseScene;
    ZvInventoryScene() = default;

    void buildEquipBox();
    void buildBagGrid();
    void buildInfoBox();
    // Adds to the slot without clearing it, so the old children must be removed first.
    void fillSlot(lark::Sprite* slot, int itemId, int count, bool selectedHere);
    // False tells the handler to stop without changing anything.
    bool beginItemAction(lark::Ref* sender, bool bagItemOnly);
    int selectedItemId() const;
    bool isSelectionInCatalog() const;
    void clearSelection();
    void dropDraggedItem(const lark::Vec2& at);
    static bool slotContains(lark::Node* slot, const lark::Vec2& worldPoint);

    ZvInventorySceneDelegate* delegate = nullptr;
    ZvCtlMoneyBox* moneyBox = nullptr;
    ZvInventoryStatusPanel statusPanel;
    lark::Sprite* equipBox = nullptr;
    lark::Sprite* infoBox = nullptr;
    // Kept by a reference of its own, since it has no parent while nothing is selected.
    lark::Sprite* selectionFrame = nullptr;
    lark::Node* iconHolder = nullptr;
    lark::LabelBMFont* nameLabel = nullptr;
    lark::LabelAtlas* priceLabel = nullptr;
    lark::Node* infoNode = nullptr;
    lark::MenuItemSprite* useItem = nullptr;
    lark::MenuItemSprite* sellItem = nullptr;
    lark::MenuItemSprite* equipItem = nullptr;
    lark::MenuItemSprite* removeItem = nullptr;
    lark::Sprite* equipSlot1 = nullptr;
    lark::Sprite* equipSlot2 = nullptr;
    std::vector<lark::Sprite*> bagSlots;  // one reference each
    bool touchDown = false;
    // Last touch point in the page's coordinates, where update puts dragSprite.
    lark::Vec2 touchPosition;
    // Seconds since the touch began, added up by update while touchDown is set.
    float holdTime = 0.0f;
    // Not owned: a child of the selected slot, or null when no icon is drawn for the selection.
    lark::Node* selectedItemNode = nullptr;
    int selectionSource = SOURCE_NONE;
    int selectedIndex = -1;
    // A child of the page while an item is dragged and null otherwise, which is how onTouchEnded
    // tells a drop from a tap.
    lark::Sprite* dragSprite = nullptr;
};
