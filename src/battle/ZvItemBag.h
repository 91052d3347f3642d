// The item bag: the drawer that slides in from the right with its 21 slots, the tooltip, the
// icon dragged onto the field and its target marker, the use of an item there (bombs, snare
// traps, slowing areas) and the props lying on the field. The scene hands it the touches that
// begin on the bag and the frames and seconds that pass; it tells the scene when the bag has
// opened with an item in it.
#pragma once

#include <functional>
#include <vector>

#include "data/ZvRefList.h"
#include "engine/base/Types.h"

namespace lark {
class Button;
class LabelBMFont;
class Node;
class Ref;
class Scale9Sprite;
class Sprite;
}  // namespace lark

class ZvBattleField;
class ZvPropsInScene;
class ZvRoleObj;

class ZvItemBag {
  public:
    explicit ZvItemBag(ZvBattleField& field);
    ~ZvItemBag();

    /// Builds the bag box and the tooltip into `host` (the scene), which also shows the
    /// dragged icon.
    void initItemBag(lark::Node* host, const lark::Size& win);
    /// The bag finished opening and a slot shows an item: where that slot is on the screen.
    std::function<void(const lark::Vec2& slotPos)> onOpenedWithItem;
    /// A bomb went off at `at` (field points) where the view scale is `viewScale`.
    std::function<void(const lark::Vec2& at, float viewScale)> onBombBlast;

    /// A new stage: the target marker in the map layer.
    void createPropAimer();
    /// Every prop leaves the field.
    void clearProps();
    /// Any touch begins: nothing is held or dragged yet.
    void touchStarted();
    void touchBegan(const lark::Vec2& p);
    void touchMoved(const lark::Vec2& p);
    void touchEnded(const lark::Vec2& p);
    /// The touch was taken away: the dragged icon goes, nothing is used.
    void touchCancelled();
    /// A frame passes while a bag touch is down: held long enough, the icon lifts.
    void updateDrag(float dt, const lark::Vec2& p);
    /// Drops the icon being dragged, if any.
    void dropDragIcon();
    lark::Sprite* getDragIcon() const { return dragIcon_; }
    /// The selected item's name and description, shown over the bag.
    lark::Node* getTooltip() const;
    /// The target marker on the field where a dragged item would land.
    lark::Node* getPropAimer() const { return propAimer_; }
    /// A second passes: props whose time is over leave the field.
    void ageProps(float dt);
    /// An active role walks the field: the props it steps on trigger.
    void offerRoleToProps(ZvRoleObj* role);

    /// The bag's index of the item in the `slot`-th slot (0-based, as shown), −1 for none.
    int bagIndexOfSlot(int slot) const;
    /// Uses the item in the `slot`-th slot at `target` (pulled in as a drag would be); false
    /// when the slot is empty.
    bool useSlotAt(int slot, const lark::Vec2& target);
    /// Selects the next (`step` 1) or previous (−1) item, round the bag, opening it to show
    /// the choice and its tooltip.
    void stepSelection(int step);
    /// Uses the selected item at `target`; false when nothing is selected.
    bool useSelectedAt(const lark::Vec2& target);
    /// `target`, or the point where its line from the bow crosses the items' reach.
    lark::Vec2 reachableTarget(const lark::Vec2& target) const;

    void updateBagItems();
    /// A dropped item's icon reached the bag's tab: the tab swells for a moment and the bag
    /// is heard (the item itself is in the bag since it dropped).
    void itemArrived();
    void updateBagItemsSelInfo();
    void expandBagBox();
    void collapseBagBox();
    void menuBtnBagCallback(lark::Ref* sender);
    void onBagBoxExpanded();
    bool isOnBagBox(const lark::Vec2& p) const;
    void hidePropsTips();
    void setPropsAimmer(const lark::Vec2& p);
    void usePropsToArea(int bagIndex, const lark::Vec2& pos);
    void throwBombTo(const lark::Vec2& target, int radius, int damage);
    void onBombExplode(lark::Sprite* bomb, int radius, int damage);
    void plantTrapTo(const lark::Vec2& pos, int type, float radius, float lifetime, int value);
    void enablePis(ZvPropsInScene* prop);

    bool isBagExpanded() const { return bagExpanded_; }
    lark::Node* getBagBox() const;
    /// Window position of the centre of the slot showing `bagIndex`; false when none does.
    bool getBagSlotCentre(int bagIndex, lark::Vec2& centre) const;
    const std::vector<ZvPropsInScene*>& getProps() const { return props_.items(); }

  private:
    void buildTooltip();
    /// The toggle's arrow points out (`facing` −1, bag closed) or in (1); a swell in progress
    /// stops, so it cannot turn the arrow back.
    void faceToggle(float facing);
    void selectSlot(lark::Sprite* slot);
    /// The dragged item is at `p`: over the bag its icon shows, over the field the target
    /// marker does, and the bag opens or closes to match.
    void followDrag(const lark::Vec2& p);

    ZvBattleField& field_;
    lark::Node* host_ = nullptr;
    lark::Vec2 bowOrigin_;
    lark::Vec2 bombOrigin_;
    ZvRefList<lark::Sprite> bagSlots_;
    ZvRefList<ZvPropsInScene> props_;

    lark::Vec2 bagClosedPos_;
    bool bagExpanded_ = false;
    int bagItemCount_ = 0;
    int selectedBagIndex_ = -1;
    lark::Sprite* selectedIcon_ = nullptr;
    lark::Sprite* dragIcon_ = nullptr;
    lark::Vec2 propTarget_;
    float holdTime_ = 0.0f;
    float tipDescScale_ = 0.8f;
    lark::Sprite* bagBox_ = nullptr;
    lark::Button* bagToggle_ = nullptr;
    lark::Sprite* selectionFrame_ = nullptr;
    lark::Node* tooltip_ = nullptr;
    lark::Scale9Sprite* tooltipBox_ = nullptr;
    lark::LabelBMFont* tooltipTitle_ = nullptr;
    lark::LabelBMFont* tooltipDesc_ = nullptr;
    lark::Node* propAimer_ = nullptr;
    lark::Sprite* propAimMark_ = nullptr;
};
