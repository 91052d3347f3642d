/*
 * Shows the inventory items usable in battle as a sliding drawer and turns taps and drags on it
 * into bombs and ground props. updateBagItems packs the usable entries into the slots and writes
 * the inventory index into the slot's tag, -1 when empty; selection, dragging and use go by that
 * index, not by the slot's place. A touch runs through touchStarted, touchBegan, updateDrag and
 * touchMoved to touchEnded or touchCancelled. Drags, useSlotAt and useSelectedAt meet in
 * usePropsToArea, which runs the item's commands, takes one from the inventory and rebuilds the
 * slots. initItemBag has to come first, then createPropAimer before touches arrive.
 */
#include "battle/ZvItemBag.h"

#include <algorithm>
#include <cmath>

#include "app/ZvGameUtils.h"
#include "battle/MyMath.h"
#include "battle/ZvBattleButton.h"
#include "battle/ZvBattleField.h"
#include "battle/ZvBattleHud.h"
#include "battle/ZvBattleMap.h"
#include "battle/ZvBattleRules.h"
#include "battle/ZvHitResolver.h"
#include "battle/ZvPropsInScene.h"
#include "data/ZvGameShared.h"
#include "data/ZvSafeFormat.h"
#include "engine/action/ActionEase.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/action/Animate.h"
#include "engine/action/Animation.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelAtlas.h"
#include "engine/text/LabelBMFont.h"
#include "engine/ui/Button.h"
#include "platform/ZvPlatforms.h"
#include "platform/ZvSound.h"
#include "roles/ZvRoleModelInfo.h"
#include "roles/ZvRoleObj.h"
#include "save/ZvGameDatas.h"

using namespace lark;

namespace {

// Picks the icon out of a slot's children, which may also include the count label and the
// selection frame.
constexpr int kBagIconTag = 86;
constexpr int kBagSlotCount = ZvBattleRules::kBagSlots;
// Lets faceToggle stop the swell by itself, without touching other actions on the toggle.
constexpr int kTabSwellTag = 0x7ab;
// Shared by the fade-in in selectSlot and the catch-up fade in hidePropsTips, so that both run at
// the same speed.
constexpr float kTooltipFadeIn = 0.3f;
// Marks a hide in progress: hidePropsTips looks for it and does not start the wait over again.
constexpr int kTooltipHideTag = 0x7ac;

}  // namespace

// Keeps a reference to the field, which therefore has to outlive the bag.
ZvItemBag::ZvItemBag(ZvBattleField& field) : field_(field) {}

// Gives back the hold that initItemBag took on the frame; without initItemBag the pointer is still
// null.
ZvItemBag::~ZvItemBag() {
    if (selectionFrame_) {
        selectionFrame_->release();
    }
}

// ---- the drawer -----------------------------------------------------------------------------

void ZvItemBag::initItemBag(Node* host, const Size& win) {
    host_ = host;
    bowOrigin_ = Vec2(win.width / 2.0f, 0.0f);
    bombOrigin_ = Vec2(win.width + 100.0f, -100.0f);
    // The box is anchored at its top right corner, so when closed its right edge lies 178 beyond
    // the window's. expandBagBox slides it left from here, and collapseBagBox returns it to this
    // same point.
    bagClosedPos_ = Vec2(win.width + 178.0f, 500.0f);
    bagBox_ = Sprite::createWithSpriteFrameName("ps_propsbar_box.png");
    bagBox_->setAnchorPoint(Vec2(1.0f, 1.0f));
    bagBox_->setPosition(bagClosedPos_);
    host->addChild(bagBox_, 102);

    bagToggle_ = ZvBattleButton::create("ps_btn_right.png", "ps_btn_right_on.png",
                                        [this](Ref* sender) { menuBtnBagCallback(sender); });
    bagToggle_->setPosition(Vec2(20.0f, 190.0f));
    faceToggle(-1.0f);
    bagBox_->addChild(bagToggle_, 1);

    const float boxHeight = bagBox_->getContentSize().height;
    // Slots are filled column by column: j is the column (x = 71, 126, 181) and i the row, from
    // 165 above the box's middle down to 165 below it. The first seven items thus stand in the
    // leftmost column, which comes into the window first as the box slides left.
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 7; ++i) {
            Sprite* slot = Sprite::createWithSpriteFrameName("ps_propsbar_slot_nm.png");
            slot->setPosition(Vec2(71.0f + 55.0f * static_cast<float>(j),
                                   boxHeight / 2.0f + 165.0f - 55.0f * static_cast<float>(i)));
            // -1 means empty; updateBagItems replaces it with an inventory index.
            slot->setTag(-1);
            bagBox_->addChild(slot);
            bagSlots_.pushBack(slot);
        }
    }
    selectionFrame_ = Sprite::createWithSpriteFrameName("ps_propsbar_slot_on.png");
    selectionFrame_->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The frame moves from slot to slot and is without a parent in between, and updateBagItems
    // clears it away along with a slot's other children. This extra hold keeps it alive through
    // both; the destructor releases it.
    selectionFrame_->retain();
    buildTooltip();
    // Comes last, because it needs the slots, and with a selection the frame and the tooltip
    // labels too.
    updateBagItems();
}

void ZvItemBag::buildTooltip() {
    tooltip_ = Node::create();
    // The fades run on this plain node; without cascading, the box and the labels under it would
    // not fade along.
    tooltip_->setCascadeOpacityEnabled(true);
    tooltip_->setVisible(false);
    host_->addChild(tooltip_, 103);
    tooltipBox_ = Scale9Sprite::createWithSpriteFrameName("ps_tooltip_box.png",
                                                          Rect(50.0f, 26.0f, 24.0f, 8.0f));
    tooltipBox_->setContentSize(Size(100.0f, 60.0f));
    // Anchored at its lower right corner, so a larger size set in updateBagItemsSelInfo grows the
    // box to the left and upwards while this corner stays put.
    tooltipBox_->setAnchorPoint(Vec2(1.0f, 0.0f));
    tooltipBox_->setPosition(Vec2(26.0f, 0.0f));
    tooltip_->addChild(tooltipBox_, 0);
    tooltipTitle_ = LabelBMFont::create("0", "fntHK28_01.fnt");
    tooltipTitle_->setAnchorPoint(Vec2(0.5f, 1.0f));
    tooltip_->addChild(tooltipTitle_, 1);
    tooltipDesc_ = LabelBMFont::create("0", "fntHK28_01.fnt");
    tooltipDesc_->setScale(tipDescScale_);
    tooltipDesc_->setAnchorPoint(Vec2(0.5f, 1.0f));
    // The width applies before the label's scale: 300 at a scale of 0.8 gives lines of up to 240
    // on the screen.
    tooltipDesc_->setWidth(300.0f);
    tooltip_->addChild(tooltipDesc_, 1);
}

Node* ZvItemBag::getBagBox() const {
    return bagBox_;
}

Node* ZvItemBag::getTooltip() const {
    return tooltip_;
}

// Rebuilds the slots from the inventory. To be called after a change to the inventory, since slot
// tags, icons and counts are copies made here. The selected index survives the rebuild, but its
// icon is found anew.
void ZvItemBag::updateBagItems() {
    // The old icons are destroyed below, so the pointer must not outlive them; it stays null if
    // the selected entry no longer shows.
    selectedIcon_ = nullptr;
    for (Sprite* slot : bagSlots_) {
        slot->setTag(-1);
        slot->removeAllChildrenWithCleanup(true);
    }
    int n = 0;
    ZvGameDatas* datas = ZvGameDatas::getInstance();
    // j walks the inventory and n the slots. n is never ahead of j, so with as many slots as
    // entries at(n) stays in range; if the slots have not been built, the loop does nothing.
    for (int j = 0; j < kBagSlotCount && bagSlots_.size() == kBagSlotCount; ++j) {
        const ZvGameDatas::InventorySlot& entry = datas->getInventorySlot(j);
        ZvPropsItemInfo* item = ZvGameShared::getInstance()->getPropsInfo(entry.itemId);
        // Skipped entries leave no gap. If entry 0 cannot be used in battle and entry 1 can, entry
        // 1 lands in slot 0, with 1 as its tag.
        if (entry.itemId <= 0 || !item || !item->couldUseInBattle()) {
            continue;
        }
        Sprite* slot = bagSlots_.at(static_cast<size_t>(n));
        Sprite* icon = Sprite::create("items_tex/" + item->icon);
        const Size slotSize = slot->getContentSize();
        icon->setScale(ZvBattleRules::bagIconScale(icon->getContentSize(), slotSize));
        icon->setPosition(Vec2(slotSize.width / 2.0f, slotSize.height / 2.0f));
        icon->setTag(kBagIconTag);
        slot->addChild(icon, 2);
        if (j == selectedBagIndex_) {
            selectedIcon_ = icon;
        }
        const int count = entry.count.getNum();
        if (count > 1) {
            // On the slot, not the icon: the figure keeps its size whatever the icon's scale.
            LabelAtlas* label = ZvBattleHud::digitLabel(ZvSafeFormat::formatInts("%d", {count}));
            label->setAnchorPoint(Vec2(1.0f, 0.0f));
            label->setScale(0.6f);
            label->setPosition(Vec2(slotSize.width - 1.0f, 1.0f));
            slot->addChild(label, 3);
        }
        slot->setTag(j);
        ++n;
    }
    // Slots 0 to n - 1 are now the filled ones; bagIndexOfSlot, stepSelection and the slide
    // distance rely on this.
    bagItemCount_ = n;
    updateBagItemsSelInfo();
}

// bagIndex has to be 0 or more, since -1 is the tag of empty slots. The answer follows the box, so
// during a slide it holds for that moment alone.
bool ZvItemBag::getBagSlotCentre(int bagIndex, Vec2& centre) const {
    for (Sprite* slot : bagSlots_) {
        if (slot->getTag() == bagIndex) {
            const Size size = slot->getContentSize();
            centre = slot->convertToWorldSpace(Vec2(size.width / 2.0f, size.height / 2.0f));
            return true;
        }
    }
    return false;
}

// Moves the frame to the selected icon's slot and lays out the tooltip for its text. Without a
// selected icon nothing changes, so the tooltip keeps its last text.
void ZvItemBag::updateBagItemsSelInfo() {
    if (!selectedIcon_ || selectedBagIndex_ < 0) {
        return;
    }
    if (selectionFrame_->getParent()) {
        selectionFrame_->removeFromParentAndCleanup(false);
    }
    if (Node* slot = selectedIcon_->getParent()) {
        selectionFrame_->setPosition(selectedIcon_->getPosition());
        // Depth 0 puts the frame behind the icon (2) and the count (3).
        slot->addChild(selectionFrame_, 0);
    }
    if (selectedBagIndex_ >= kBagSlotCount) {
        return;
    }
    ZvGameDatas* datas = ZvGameDatas::getInstance();
    const int itemId = datas->getInventorySlot(selectedBagIndex_).itemId;
    if (ZvPropsItemInfo* item = ZvGameShared::getInstance()->getPropsInfo(itemId)) {
        const int language = datas->getCurLanguage();
        tooltipTitle_->setString(item->getItemName(language));
        tooltipDesc_->setString(item->getItemInfo(language));
    }
    // The label reports its size unscaled, so the scale is applied by hand. A description of 200 x
    // 50 becomes 160 x 40, and the box 180 x 105. The base is then (26 - 90, 25) = (-64, 25), the
    // description's top lies at 65 and the title's at 95, 10 below the top of the box.
    const Size desc = tooltipDesc_->getContentSize();
    const Size s(desc.width * tipDescScale_, desc.height * tipDescScale_);
    tooltipBox_->setContentSize(Size(s.width + 20.0f, s.height + 65.0f));
    const Vec2 base =
        tooltipBox_->getPosition() + Vec2(-tooltipBox_->getContentSize().width / 2.0f, 25.0f);
    tooltipDesc_->setPosition(base + Vec2(0.0f, s.height));
    tooltipTitle_->setPosition(base + Vec2(0.0f, s.height + 30.0f));
}

// Opens the drawer as far as the number of shown items asks for. The count is read here, so items
// added while the bag is open do not move it further.
void ZvItemBag::expandBagBox() {
    ZvSound::getInstance()->playGameSound("sounds/se_flip");
    bagExpanded_ = true;
    faceToggle(1.0f);
    const float slide = ZvBattleRules::bagSlideDistance(bagItemCount_);
    // Ends a closing slide that would pull the box the other way. In collapseBagBox the same call
    // also drops the pending onBagBoxExpanded, so an interrupted opening is not reported.
    bagBox_->stopAllActions();
    bagBox_->runAction(Sequence::create(
        EaseOut::create(MoveTo::create(0.5f, bagClosedPos_ - Vec2(slide, 0.0f)), 3.0f),
        CallFunc::create([this] { onBagBoxExpanded(); }), nullptr));
}

void ZvItemBag::collapseBagBox() {
    ZvSound::getInstance()->playGameSound("sounds/se_flip");
    bagExpanded_ = false;
    faceToggle(-1.0f);
    bagBox_->stopAllActions();
    bagBox_->runAction(EaseIn::create(MoveTo::create(0.5f, bagClosedPos_), 3.0f));
    hidePropsTips();
}

void ZvItemBag::faceToggle(float facing) {
    bagToggle_->stopActionByTag(kTabSwellTag);
    bagToggle_->setScale(facing, 1.0f);
}

// The facing goes into both scale steps, so a mirrored toggle stays mirrored: when closed, x runs
// from -1 to -1.35 and back to -1. faceToggle first stops a swell under way and restores the plain
// size, so arrivals in quick succession do not add up.
void ZvItemBag::itemArrived() {
    ZvSound::getInstance()->playGameSound("sounds/se_bagitem");
    const float facing = bagExpanded_ ? 1.0f : -1.0f;
    faceToggle(facing);
    Action* swell = Sequence::create(ScaleTo::create(0.08f, 1.35f * facing, 1.35f),
                                     ScaleTo::create(0.14f, facing, 1.0f), nullptr);
    swell->setTag(kTabSwellTag);
    bagToggle_->runAction(swell);
}

void ZvItemBag::menuBtnBagCallback(Ref*) {
    ZvSound::getInstance()->playGameSound("sounds/se_click");
    if (bagExpanded_) {
        collapseBagBox();
    } else {
        expandBagBox();
    }
}

// Reports the first filled slot and stops there; an empty bag reports nothing. The position goes
// through the slot's parent, the box, so it is a window position after the slide.
void ZvItemBag::onBagBoxExpanded() {
    for (Sprite* slot : bagSlots_) {
        if (slot->getTag() >= 0) {
            if (onOpenedWithItem) {
                onOpenedWithItem(slot->getParent()->convertToWorldSpace(slot->getPosition()));
            }
            return;
        }
    }
}

// The leftmost 36 of the box counts just where the tab sticks out, from 160 to 245 above the
// bottom; the rest of that strip belongs to the field. p is compared with the box's bounds in its
// parent, so it has to be in host_'s coordinates.
bool ZvItemBag::isOnBagBox(const Vec2& p) const {
    const Rect box = bagBox_->getBoundingBox();
    const Rect body(box.origin.x + 36.0f, box.origin.y, box.size.width - 36.0f, box.size.height);
    const Rect tab(box.origin.x, box.origin.y + 160.0f, 36.0f, 85.0f);
    return body.containsPoint(p) || tab.containsPoint(p);
}

void ZvItemBag::hidePropsTips() {
    if (!tooltip_ || !tooltip_->isVisible() || tooltip_->getActionByTag(kTooltipHideTag)) {
        return;  // hidden, or already on its way out: it does not light up again
    }
    tooltip_->stopAllActions();
    // A tap lets go a few frames into the tooltip's fade-in: it first shows in full, then
    // stays its half second, or it was hardly seen at all.
    const float shown = static_cast<float>(tooltip_->getOpacity()) / 255.0f;
    // The first step makes up what the fade-in still lacked: at an opacity of 51 of 255, shown is
    // 0.2 and the rest takes 0.3 * 0.8 = 0.24 s. At full opacity it takes no time.
    Action* hide =
        Sequence::create(FadeTo::create(kTooltipFadeIn * (1.0f - shown), 255),
                         DelayTime::create(0.5f), FadeOut::create(0.3f), Hide::create(), nullptr);
    hide->setTag(kTooltipHideTag);
    tooltip_->runAction(hide);
}

// ---- touches on the bag ---------------------------------------------------------------------

void ZvItemBag::touchStarted() {
    holdTime_ = 0.0f;
    dropDragIcon();  // one a lost touch left behind must not stay on the field
}

void ZvItemBag::touchBegan(const Vec2& p) {
    if (!bagExpanded_) {
        expandBagBox();
    }
    // Slot bounds are in the box's own coordinates, so the touch is converted once for the whole
    // loop.
    const Vec2 inBox = bagBox_->convertToNodeSpace(p);
    for (Sprite* slot : bagSlots_) {
        if (slot->getTag() >= 0 && slot->getBoundingBox().containsPoint(inBox)) {
            selectSlot(slot);
            break;
        }
    }
}

// Selects the item and shows its tooltip from the start, also when another one is fading out.
void ZvItemBag::selectSlot(Sprite* slot) {
    selectedBagIndex_ = slot->getTag();
    selectedIcon_ = static_cast<Sprite*>(slot->getChildByTag(kBagIconTag));
    if (!selectedIcon_) {
        return;
    }
    updateBagItemsSelInfo();
    tooltip_->setVisible(true);
    tooltip_->setOpacity(0);
    // A hide still running would end in Hide and switch off the tooltip just shown; stopping it
    // also removes the tag that hidePropsTips checks.
    tooltip_->stopAllActions();
    tooltip_->runAction(FadeIn::create(kTooltipFadeIn));
    const Size icon = selectedIcon_->getContentSize();
    // The top centre of the icon as a window position, used unchanged as a position in host_.
    tooltip_->setPosition(selectedIcon_->convertToWorldSpace(Vec2(icon.width / 2.0f, icon.height)));
}

int ZvItemBag::bagIndexOfSlot(int slot) const {
    if (slot < 0 || slot >= bagItemCount_ || static_cast<size_t>(slot) >= bagSlots_.size()) {
        return -1;
    }
    return bagSlots_.at(static_cast<size_t>(slot))->getTag();
}

// True means that the slot held an item. The target is pulled into reach here, because
// usePropsToArea takes its position as given.
bool ZvItemBag::useSlotAt(int slot, const Vec2& target) {
    const int bagIndex = bagIndexOfSlot(slot);
    if (bagIndex < 0) {
        return false;
    }
    usePropsToArea(bagIndex, reachableTarget(target));
    return true;
}

void ZvItemBag::stepSelection(int step) {
    if (bagItemCount_ <= 0) {
        return;
    }
    int current = -1;
    for (int slot = 0; slot < bagItemCount_; ++slot) {
        if (bagIndexOfSlot(slot) == selectedBagIndex_) {
            current = slot;
        }
    }
    // From no selection, forwards starts at the first item and backwards at the last.
    int next = current < 0 ? (step > 0 ? 0 : bagItemCount_ - 1) : current + step;
    // The remainder of a negative number is negative in C++, hence the second step: with 5 items,
    // going back from 0 gives -1, then -1 + 5 = 4, the last item.
    next = ((next % bagItemCount_) + bagItemCount_) % bagItemCount_;
    if (!bagExpanded_) {
        expandBagBox();
    }
    selectSlot(bagSlots_.at(static_cast<size_t>(next)));
}

// Looks for the selection among the filled slots, because selectedBagIndex_ keeps its value after
// its item is used up and no longer shown; that case returns false.
bool ZvItemBag::useSelectedAt(const Vec2& target) {
    for (int slot = 0; slot < bagItemCount_; ++slot) {
        if (selectedBagIndex_ >= 0 && bagIndexOfSlot(slot) == selectedBagIndex_) {
            hidePropsTips();
            return useSlotAt(slot, target);
        }
    }
    return false;
}

void ZvItemBag::updateDrag(float dt, const Vec2& p) {
    holdTime_ += dt;
    // A touch shorter than 0.2 s stays a tap, which selects and shows the tooltip but lifts
    // nothing.
    if (!selectedIcon_ || holdTime_ < 0.2f) {
        return;
    }
    if (dragIcon_) {
        dragIcon_->setPosition(p);
        return;
    }
    // Lifted once and then carried: an icon made anew each frame showed over the field too,
    // where it hid the target marker under it.
    dragIcon_ = Sprite::createWithSpriteFrame(selectedIcon_->getSpriteFrame());
    host_->addChild(dragIcon_, 104);
    dragIcon_->setPosition(p);
    followDrag(p);  // the finger may have left the bag already
}

void ZvItemBag::touchMoved(const Vec2& p) {
    if (!dragIcon_ || selectedBagIndex_ < 0) {
        return;
    }
    followDrag(p);
}

// Needs dragIcon_ and the target marker to exist. The target is set even over the bag, so the
// marker is in the right place as soon as the drag leaves it.
void ZvItemBag::followDrag(const Vec2& p) {
    setPropsAimmer(p);
    if (isOnBagBox(p)) {
        dragIcon_->setVisible(true);
        propAimer_->setVisible(false);
        propAimMark_->pause();
        if (!bagExpanded_) {
            expandBagBox();
        }
    } else {
        dragIcon_->setVisible(false);
        propAimer_->setVisible(true);
        // The marker's pulse is an endless action, so it is paused while hidden and resumed here.
        propAimMark_->resume();
        if (bagExpanded_) {
            collapseBagBox();
        }
    }
}

void ZvItemBag::touchEnded(const Vec2& p) {
    propAimer_->setVisible(false);
    propAimMark_->pause();
    hidePropsTips();
    // Without a lifted icon this was a tap: the selection stays and nothing is used.
    if (!dragIcon_ || selectedBagIndex_ < 0) {
        return;
    }
    dragIcon_->removeFromParentAndCleanup(true);
    dragIcon_ = nullptr;
    if (!isOnBagBox(p)) {
        // Uses the target stored by the last setPropsAimmer, already pulled into reach, so the
        // item lands where the marker was shown. Letting go over the bag keeps the item.
        usePropsToArea(selectedBagIndex_, propTarget_);
    }
}

void ZvItemBag::touchCancelled() {
    propAimer_->setVisible(false);
    propAimMark_->pause();
    hidePropsTips();
    dropDragIcon();
}

void ZvItemBag::dropDragIcon() {
    if (dragIcon_) {
        dragIcon_->removeFromParentAndCleanup(true);
        dragIcon_ = nullptr;
    }
}

// Has to run before touches reach the bag, as followDrag, touchEnded and touchCancelled work on
// both nodes. The outer node carries position and depth scale, the inner mark the pulse; on one
// node the pulse would overwrite the depth scale.
void ZvItemBag::createPropAimer() {
    propAimer_ = Node::create();
    propAimer_->setVisible(false);
    field_.mapLayer->addChild(propAimer_, 6);
    propAimMark_ = Sprite::createWithSpriteFrameName("ps_prop_aim_mark.png");
    propAimMark_->setAnchorPoint(Vec2(0.5f, 0.62f));
    propAimer_->addChild(propAimMark_);
    propAimMark_->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(0.5f, 0.8f), ScaleTo::create(0.5f, 1.0f), nullptr)));
    propAimMark_->pause();
}

void ZvItemBag::setPropsAimmer(const Vec2& target) {
    if (!propAimer_) {
        return;
    }
    const Vec2 p = reachableTarget(target);
    propTarget_ = p;
    propAimer_->setPosition(p);
    // Sizes the marker for the depth at its spot, by the same view scale that bombs and props get
    // there.
    propAimer_->setScale(ZvGameShared::getViewScale(static_cast<int>(ZvGameShared::getZbyY(p.y))));
}

// ---- using items ----------------------------------------------------------------------------

Vec2 ZvItemBag::reachableTarget(const Vec2& target) const {
    if (MyMath::GetPtToPtLen(bowOrigin_, target) <= 720.0) {
        return target;
    }
    return bowOrigin_ +
           MyMath::getVectorBySpeedAndAngle(720.0f, MyMath::getOriginAngle(target - bowOrigin_));
}

void ZvItemBag::usePropsToArea(int bagIndex, const Vec2& pos) {
    if (bagIndex < 0 || bagIndex >= kBagSlotCount) {
        return;
    }
    ZvGameDatas* datas = ZvGameDatas::getInstance();
    // Looks the item up again, because the index may come from a selection whose entry has since
    // changed.
    const int itemId = datas->getInventorySlot(bagIndex).itemId;
    ZvPropsItemInfo* item = ZvGameShared::getInstance()->getPropsInfo(itemId);
    if (itemId <= 0 || !item || !item->couldUseInBattle()) {
        return;
    }
    ZvRefList<ZvPropsCmdItem> commands;
    ZvGameShared::getItemCmdList(item->effect, commands);
    // An item may carry several commands, and they are carried out in order. For "bmb" the values
    // are radius and damage; for "fix" radius and effect value, with a fixed lifetime of 60; for
    // "slw" radius, lifetime and effect value.
    for (ZvPropsCmdItem* c : commands) {
        if (c->cmd == "bmb") {
            throwBombTo(pos, c->value1, c->value2);
        } else if (c->cmd == "fix") {
            plantTrapTo(pos, ZvPropsInScene::TYPE_TRAP, static_cast<float>(c->value1), 60.0f,
                        c->value2);
        } else if (c->cmd == "slw") {
            plantTrapTo(pos, ZvPropsInScene::TYPE_SLOWDOWN, static_cast<float>(c->value1),
                        static_cast<float>(c->value2), c->value3);
        }
    }
    // One item is taken per use, however many commands it had. The rebuild that follows replaces
    // the icons, so icon pointers from before it are no longer valid.
    datas->removeTagSlotItem(bagIndex, 1);
    updateBagItems();
}

// Throws from below the window's right corner. The jump and the scaling run side by side, and the
// blast follows once both are over. The bag has to outlive the flight, since the last callback
// calls back into it.
void ZvItemBag::throwBombTo(const Vec2& target, int radius, int damage) {
    const Vec2 o = bombOrigin_;
    const int originZ = static_cast<int>(ZvGameShared::getZbyY(o.y));
    Sprite* bomb = Sprite::createWithSpriteFrameName("pe_bomb1_body.png");
    const float startScale = std::floor(ZvGameShared::getViewScale(originZ));
    bomb->setScale(startScale);
    bomb->setPosition(o);
    field_.mapLayer->addChild(bomb, ZvGameShared::getSceneFgZ(originZ));
    Sprite* flash = Sprite::createWithSpriteFrameName("pe_bomb1_flash.png");
    flash->setPosition(Vec2(122.0f, 138.0f));
    bomb->addChild(flash);
    flash->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(0.2f, 0.3f), ScaleTo::create(0.2f, 1.5f), nullptr)));

    const float endScale =
        ZvGameShared::getViewScale(static_cast<int>(ZvGameShared::getZbyY(target.y)));
    // Flight time comes from the distance on the ground plane, not on the screen, at 2000 units a
    // second: 1000 units take 0.5 s.
    const float flight = static_cast<float>(
        MyMath::GetPtToPtLen(ZvGameShared::getXZbyXY(o), ZvGameShared::getXZbyXY(target)) / 2000.0);
    ZvSound::getInstance()->playGameSound("sounds/se_move");
    // A throw shorter than 0.7 s reaches its end scale in its first step.
    const float firstStep = std::min(0.7f, flight);
    // The two scale steps add up to the flight time: 1.2 s is split into 0.7 and 0.5, and 0.5 s
    // into 0.5 and 0. The first covers 70 % of the change, so from 2 to 1 the bomb is at 1.3 when
    // the second begins.
    auto* scaling =
        Sequence::create(ScaleTo::create(firstStep, startScale + (endScale - startScale) * 0.7f),
                         CallFunc::create([bomb] { ZvBattleMap::updateElementViewInScene(bomb); }),
                         ScaleTo::create(std::max(flight - 0.7f, 0.0f), endScale), nullptr);
    bomb->runAction(Sequence::create(
        Spawn::create(JumpTo::create(flight, target, 200.0f, 1), scaling, nullptr),
        CallFunc::create([this, bomb, radius, damage] { onBombExplode(bomb, radius, damage); }),
        nullptr));
}

void ZvItemBag::onBombExplode(Sprite* bomb, int radius, int damage) {
    // Read before the bomb is removed, as the removal may destroy it.
    const Vec2 p = bomb->getPosition();
    bomb->removeFromParentAndCleanup(true);
    const int c = static_cast<int>(ZvGameShared::getZbyY(p.y));
    const float v = ZvGameShared::getViewScale(c);

    Sprite* blast = Sprite::createWithSpriteFrameName("pe_explode1_0.png");
    const float width = blast->getContentSize().width;
    if (width > 0.0f) {
        // Takes 90 % of the picture's width as the blast's diameter. For a radius of 90, a width
        // of 200 and a view scale of 0.5 the scale is 180 / 180 * 0.5 = 0.5, so the visible blast
        // is 90 across, twice the scaled radius of 45.
        blast->setScale(2.0f * static_cast<float>(radius) / (width * 0.9f) * v);
    }
    blast->setPosition(p);
    field_.mapLayer->addChild(blast, ZvGameShared::getSceneFgZ(c));
    blast->runAction(Sequence::create(
        Animate::create(ZvGameUtils::createAnimat("pe_explode1_%d.png", 0, 5, 0.1f, 1)),
        RemoveSelf::create(), nullptr));

    const Vec2 b = ZvGameShared::getXZbyXY(p);
    // A copy, so that a change to the field's list while damage is dealt cannot upset the loop.
    const std::vector<ZvRoleObj*> roles = field_.roles.items();
    for (ZvRoleObj* role : roles) {
        const Vec2 r = ZvGameShared::getXZbyXY(role->getCurPos());
        // The radius shrinks with the view scale: 100 at a scale of 0.6 reaches 60. A role exactly
        // at the limit is still hit.
        if (MyMath::GetPtToPtLen(r, b) > static_cast<double>(radius) * v) {
            continue;
        }
        ZvDamageInfo info{};
        // Multiplies before dividing, or the whole-number division would lose the percentage: 50
        // with a draw of 93 gives 4650 / 100 = 46. The result has to fit into 16 bits.
        info.damage = static_cast<int16_t>(damage * ZvGameUtils::getRandomInt(80, 120) / 100);
        info.kind = 2;
        const float height = role->getBodyModel() ? role->getBodyModel()->height : 0.0f;
        ZvHitResolver::roleGetDamage(role, info, Vec2(0.0f, height + 20.0f), 2);
    }
    ZvSound::getInstance()->playGameSound("sounds/se_explode");
    if (onBombBlast) {
        onBombBlast(p, v);
    }
    ZvPlatforms::getInstance()->deviceVibrate(300);
}

// Puts a prop on the field and lets it grow in for half a second before enablePis switches it on.
// Its lifetime counts from planting, so that half second is part of it. An unknown type that
// yields no prop plants nothing.
void ZvItemBag::plantTrapTo(const Vec2& pos, int type, float radius, float lifetime, int value) {
    ZvPropsInScene* prop = ZvPropsInScene::createProp(type);
    if (!prop) {
        return;
    }
    prop->lifetime = lifetime;
    prop->value = value;
    prop->radius = radius;
    prop->elapsed = 0.0f;
    prop->setPosition(pos);
    const float v = ZvGameShared::getViewScale(static_cast<int>(ZvGameShared::getZbyY(pos.y)));
    float f = 1.0f;
    const float width = prop->getContentSize().width;
    if (type == ZvPropsInScene::TYPE_SLOWDOWN && width > 0.0f) {
        // Stretches a slowing area's picture to its real diameter: a radius of 100 on a width of
        // 250 gives 0.8, times the view scale. Other types keep the picture's own size, and their
        // radius does not show.
        f = 2.0f * radius / width;
    }
    field_.mapLayer->addChild(prop, 101);
    props_.pushBack(prop);
    prop->setOpacity(0);
    prop->setScale(0.0f);
    ZvSound::getInstance()->playGameSound("sounds/se_move");
    prop->runAction(
        Sequence::create(Spawn::create(FadeIn::create(0.5f), ScaleTo::create(0.5f, f * v), nullptr),
                         CallFunc::create([this, prop] { enablePis(prop); }), nullptr));
}

void ZvItemBag::enablePis(ZvPropsInScene* prop) {
    prop->enabled = 1;
}

// ---- props on the field ---------------------------------------------------------------------

void ZvItemBag::clearProps() {
    // Empties the list without calling onRemove, unlike the two methods below.
    props_.clear();
}

void ZvItemBag::ageProps(float dt) {
    // i moves on only when nothing was erased, because eraseAt brings the next prop to the same
    // index; stepping as well would skip it.
    for (size_t i = 0; i < props_.size();) {
        ZvPropsInScene* prop = props_.at(i);
        prop->elapsed += dt;
        if (prop->elapsed >= prop->lifetime) {
            // Called while the prop is still in the list, before eraseAt lets go of it.
            prop->onRemove();
            props_.eraseAt(i);
        } else {
            ++i;
        }
    }
}

void ZvItemBag::offerRoleToProps(ZvRoleObj* role) {
    for (size_t i = 0; i < props_.size();) {
        ZvPropsInScene* prop = props_.at(i);
        // onTrigger runs only for a prop that checkTriger accepts. Its result decides whether the
        // prop is used up: true removes it, false leaves it for later roles. The loop goes on
        // either way, so one role can set off several props in a single call.
        if (prop->checkTriger(role) && prop->onTrigger(role)) {
            prop->onRemove();
            props_.eraseAt(i);
        } else {
            ++i;
        }
    }
}
