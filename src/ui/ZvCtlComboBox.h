// A drop-down selector: a box with the chosen option's text and an arrow; a tap on the box
// unrolls the list of options below it; picking one sets the value, rolls the list up and tells the
// delegate.
#pragma once

#include <vector>

#include "engine/scene/Node.h"
#include "ui/ZvCtlComboBoxDelegate.h"

namespace lark {
class LabelBMFont;
class Menu;
class MenuItemSprite;
class Scale9Sprite;
}  // namespace lark

class ZvCtlComboBoxItem;

class ZvCtlComboBox : public lark::Node {
  public:
    static constexpr float BOX_HEIGHT = 38.0f;
    static constexpr float ROLL_SECONDS = 0.15f;

    static ZvCtlComboBox* create(float width);
    bool initCtl(float width);
    ~ZvCtlComboBox() override;

    virtual ZvCtlComboBoxDelegate* getDelegate() const { return delegate; }
    virtual void setDelegate(ZvCtlComboBoxDelegate* value) { delegate = value; }

    void addComboItem(int value, const char* text);
    void updateDorpDownList();
    void clearComboItems();
    /// Selects without telling the delegate; an unknown value leaves the label as it was.
    void setSeledValue(int value);
    int getSeledValue() const { return seledValue; }
    float getComboBoxWidth() const { return comboBoxWidth; }
    void setComboBoxWidth(float width);

    void openDropDownList();
    void hideDropDownList();
    void btnDropListCallback(lark::Ref* sender);
    void btnOptionSeledCallback(lark::Ref* item);

    lark::Scale9Sprite* getDropList() const { return dropList; }
    lark::Menu* getOptionMenu() const { return optionMenu; }
    lark::LabelBMFont* getValueLabel() const { return valueLabel; }
    /// The box with its arrow, one item the finger or the focus frame presses.
    lark::MenuItemSprite* getBoxItem() const { return boxItem; }

  private:
    /// Shrinks the selected text until it fits the box.
    void fitValueLabel();
    ZvCtlComboBox() = default;
    void showArrow(const char* normal, const char* selected);
    /// The look of the box item: as wide as the box and its arrow, the arrow at the right end.
    lark::Node* boxFace(const char* arrowFrame) const;
    void placeValueLabel();

    ZvCtlComboBoxDelegate* delegate = nullptr;
    lark::Scale9Sprite* boxBackground = nullptr;
    float comboBoxWidth = 0.0f;
    lark::MenuItemSprite* boxItem = nullptr;
    lark::Menu* optionMenu = nullptr;
    lark::Scale9Sprite* dropList = nullptr;
    lark::LabelBMFont* valueLabel = nullptr;
    int seledValue = 0;
    std::vector<ZvCtlComboBoxItem*> items;  // one reference each
};
