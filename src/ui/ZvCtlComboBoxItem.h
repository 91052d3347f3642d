// One option of a combo box: the value it stands for and the text it shows.
#pragma once

#include <string>

#include "engine/base/Ref.h"

class ZvCtlComboBoxItem : public lark::Ref {
  public:
    static ZvCtlComboBoxItem* create(int value, const std::string& text) {
        auto* item = new ZvCtlComboBoxItem();
        item->value = value;
        item->text = text;
        item->autorelease();
        return item;
    }

    int value = 0;
    std::string text;

  private:
    ZvCtlComboBoxItem() = default;
};
