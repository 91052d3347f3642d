/*
 * Keeps the options as retained items and turns them into menu rows only in updateDorpDownList, so
 * options added or cleared do not show until that call. The rebuild ends by selecting 0, and a
 * caller that wants another value selects it afterwards. Taps on the box roll the list open or
 * shut by scaling its height, and the list's visibility serves as the open state. Each row carries
 * its option's value as its tag; a tap on a row stores that value, starts rolling the list up and
 * then calls the delegate.
 */
#include "ui/ZvCtlComboBox.h"

#include <algorithm>

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelBMFont.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "platform/ZvSound.h"
#include "ui/ZvCtlComboBoxItem.h"
#include "ui/ZvGameFonts.h"

namespace {
constexpr float ROW_HEIGHT = 38.0f;
constexpr float LIST_MARGIN = 10.0f;
constexpr float VALUE_X = -21.0f;  // the value's centre, left of the arrow
constexpr float TEXT_MARGIN = 10.0f;
constexpr float OPTION_TEXT_SCALE = 0.85f;
constexpr float ARROW_OVERHANG = 20.0f;  // the arrow reaches this far past the box's right end
const char* const ARROW_DOWN = "cm_combobox_btn_down.png";
const char* const ARROW_UP = "cm_combobox_btn_up.png";

// The picture is 10 narrower than the list and 36 high, which leaves a gap of 2 between
// neighbouring rows of ROW_HEIGHT.
lark::Scale9Sprite* optionBackground(const char* frame, float width) {
    lark::Scale9Sprite* picture =
        lark::Scale9Sprite::createWithSpriteFrameName(frame, lark::Rect(8, 8, 24, 24));
    picture->setContentSize(lark::Size(width - 10, 36));
    return picture;
}
}  // namespace

ZvCtlComboBox* ZvCtlComboBox::create(float width) {
    auto* box = new ZvCtlComboBox();
    if (!box->initCtl(width)) {
        delete box;
        return nullptr;
    }
    box->autorelease();
    return box;
}

ZvCtlComboBox::~ZvCtlComboBox() {
    for (ZvCtlComboBoxItem* item : items) {
        item->release();
    }
}

bool ZvCtlComboBox::initCtl(float width) {
    init();
    comboBoxWidth = width;

    dropList = lark::Scale9Sprite::createWithSpriteFrameName("cm_combobox_boxbg1.png",
                                                             lark::Rect(12, 12, 26, 26));
    dropList->setContentSize(lark::Size(width, 100));
    // Anchored at the top edge, which stays in place while the height is scaled, so the list
    // unrolls downwards from the box.
    dropList->setAnchorPoint(lark::Vec2(0.5f, 1.0f));
    dropList->setPosition(lark::Vec2(0, -10));
    dropList->setVisible(false);
    // Starts with no height, so that the first opening grows from nothing like the later ones.
    dropList->setScale(1.0f, 0.0f);
    addChild(dropList, 0);
    optionMenu = lark::Menu::create();
    optionMenu->setPosition(lark::Vec2::ZERO);
    dropList->addChild(optionMenu, 1);

    boxBackground = lark::Scale9Sprite::createWithSpriteFrameName("cm_combobox_bg1.png",
                                                                  lark::Rect(16, 16, 68, 6));
    boxBackground->setContentSize(lark::Size(width, BOX_HEIGHT));
    boxBackground->setAnchorPoint(lark::Vec2(0.5f, 0.5f));
    addChild(boxBackground, 1);

    // The whole box is one item, its arrow at the right end: a tap anywhere on the box (or on
    // the chosen text) unrolls the list, as the arrow alone did.
    boxItem =
        lark::MenuItemSprite::create(boxFace(ARROW_DOWN), boxFace(ARROW_UP), nullptr,
                                     [this](lark::Ref* sender) { btnDropListCallback(sender); });
    // The face is wider than the box by the overhang, and moving it right by half of that lines up
    // the left ends. At width 200 it is 220 wide and spans -100 to 120.
    boxItem->setPosition(lark::Vec2(ARROW_OVERHANG * 0.5f, 0));
    valueLabel = ZvGameFonts::createLabel("");
    valueLabel->setColor(lark::Color3B{255, 255, 255});
    valueLabel->setAnchorPoint(lark::Vec2(0.5f, 0.5f));
    valueLabel->setAlignment(lark::TextHAlignment::Center);
    boxItem->addChild(valueLabel, 2);
    placeValueLabel();
    lark::Menu* boxMenu = lark::Menu::create();
    boxMenu->setPosition(lark::Vec2::ZERO);
    boxMenu->addChild(boxItem);
    addChild(boxMenu, 3);

    // With no items yet this sizes the list to its two margins and leaves the label empty.
    updateDorpDownList();
    return true;
}

void ZvCtlComboBox::addComboItem(int value, const char* text) {
    // A null text is stored as an empty one, since a std::string cannot be built from null.
    ZvCtlComboBoxItem* item = ZvCtlComboBoxItem::create(value, text ? text : "");
    // create() hands the item over autoreleased; this reference keeps it alive until
    // clearComboItems or the destructor releases it.
    item->retain();
    items.push_back(item);
}

void ZvCtlComboBox::clearComboItems() {
    for (ZvCtlComboBoxItem* item : items) {
        item->release();
    }
    items.clear();
}

void ZvCtlComboBox::updateDorpDownList() {
    // Three options give 3 * 38 + 2 * 10 = 134. Their rows are then centred at 105, 67 and 29,
    // counted from the top down, with LIST_MARGIN left above the first and below the last.
    float listHeight = float(items.size()) * ROW_HEIGHT + 2 * LIST_MARGIN;
    dropList->setContentSize(lark::Size(comboBoxWidth, listHeight));
    // The old rows must go first, or a second call would lay the new ones over them.
    optionMenu->removeAllChildren();
    for (size_t k = 0; k < items.size(); ++k) {
        auto* option = lark::MenuItemSprite::create(
            optionBackground("cm_combobox_libg1.png", comboBoxWidth),
            optionBackground("cm_combobox_li1_on.png", comboBoxWidth),
            optionBackground("cm_combobox_libg1.png", comboBoxWidth),
            [this](lark::Ref* sender) { btnOptionSeledCallback(sender); });
        // The tag is how btnOptionSeledCallback learns which value was picked.
        option->setTag(items[k]->value);
        option->setPosition(
            lark::Vec2(comboBoxWidth * 0.5f,
                       listHeight - (LIST_MARGIN + ROW_HEIGHT * float(k)) - ROW_HEIGHT * 0.5f));
        lark::LabelBMFont* text = ZvGameFonts::createLabel(items[k]->text);
        text->setColor(lark::Color3B{244, 244, 255});
        text->setAlignment(lark::TextHAlignment::Center);
        text->shrinkToFit(comboBoxWidth - 2 * TEXT_MARGIN, ROW_HEIGHT - 4, OPTION_TEXT_SCALE);
        text->setAnchorPoint(lark::Vec2(0.5f, 0.5f));
        const lark::Size& size = option->getContentSize();
        text->setPosition(lark::Vec2(size.width * 0.5f, size.height * 0.5f));
        option->addChild(text, 1);
        optionMenu->addChild(option);
    }
    setSeledValue(0);
}

void ZvCtlComboBox::setSeledValue(int value) {
    // Cleared before the search, so a value that no item has reads back as 0. If two items share a
    // value, the first one's text is shown.
    seledValue = 0;
    for (ZvCtlComboBoxItem* item : items) {
        if (item->value == value) {
            valueLabel->setString(item->text);
            fitValueLabel();
            seledValue = value;
            return;
        }
    }
}

// Resizes the box and its faces at once; the drop list and its rows take the new width at the next
// updateDorpDownList.
void ZvCtlComboBox::setComboBoxWidth(float width) {
    comboBoxWidth = width;
    boxBackground->setContentSize(lark::Size(width, BOX_HEIGHT));
    const bool open = dropList->isVisible();
    showArrow(open ? ARROW_UP : ARROW_DOWN, open ? ARROW_DOWN : ARROW_UP);
    fitValueLabel();
}

void ZvCtlComboBox::fitValueLabel() {
    // The text is centred at VALUE_X and must stay inside the box's left edge (and so, by the
    // symmetry, clear of the arrow on the right).
    const float room = 2 * (VALUE_X + comboBoxWidth * 0.5f - TEXT_MARGIN);
    // At width 200 the room is 2 * (-21 + 100 - 10) = 138. Below a width of 62 it would turn
    // negative, hence the lower limit of 1.
    valueLabel->shrinkToFit(std::max(room, 1.0f), BOX_HEIGHT - 4);
}

lark::Node* ZvCtlComboBox::boxFace(const char* arrowFrame) const {
    lark::Sprite* arrow = lark::Sprite::createWithSpriteFrameName(arrowFrame);
    const lark::Size& arrowSize = arrow->getContentSize();
    lark::Node* face = lark::Node::create();
    face->setContentSize(
        lark::Size(comboBoxWidth + ARROW_OVERHANG, std::max(BOX_HEIGHT, arrowSize.height)));
    arrow->setPosition(lark::Vec2(face->getContentSize().width - arrowSize.width * 0.5f,
                                  face->getContentSize().height * 0.5f));
    face->addChild(arrow);
    return face;
}

void ZvCtlComboBox::placeValueLabel() {
    // The face's left end is the box's: the text is centred at VALUE_X from the box's centre.
    const lark::Size& face = boxItem->getContentSize();
    valueLabel->setPosition(lark::Vec2(comboBoxWidth * 0.5f + VALUE_X, face.height * 0.5f));
}

void ZvCtlComboBox::showArrow(const char* normal, const char* selected) {
    // The faces are built anew because their width comes from comboBoxWidth. The label is placed
    // after them, as its height on the item follows the new face.
    boxItem->setNormalImage(boxFace(normal));
    boxItem->setSelectedImage(boxFace(selected));
    placeValueLabel();
}

void ZvCtlComboBox::openDropDownList() {
    showArrow(ARROW_UP, ARROW_DOWN);
    dropList->setVisible(true);
    // Drops a roll-up still under way, whose final Hide would otherwise make the reopened list
    // vanish.
    dropList->stopAllActions();
    dropList->runAction(lark::ScaleTo::create(ROLL_SECONDS, 1.0f, 1.0f));
}

void ZvCtlComboBox::hideDropDownList() {
    showArrow(ARROW_DOWN, ARROW_UP);
    dropList->stopAllActions();
    // Hiding comes last so that the rolling is seen; from then on btnDropListCallback takes the
    // list for closed.
    dropList->runAction(lark::Sequence::create(lark::ScaleTo::create(ROLL_SECONDS, 1.0f, 0.0f),
                                               lark::Hide::create()));
}

void ZvCtlComboBox::btnDropListCallback(lark::Ref*) {
    ZvSound::getInstance()->playGameSound("sounds/se_click");
    if (dropList->isVisible()) {
        hideDropDownList();
    } else {
        openDropDownList();
    }
}

void ZvCtlComboBox::btnOptionSeledCallback(lark::Ref* item) {
    ZvSound::getInstance()->playGameSound("sounds/se_click");
    // Stored before the delegate is called, so getSeledValue already gives the new choice there.
    // The delegate is told even if the same option is picked again.
    setSeledValue(static_cast<lark::Node*>(item)->getTag());
    hideDropDownList();
    if (delegate) {
        delegate->comboBoxSeledValChanged(this);
    }
}
