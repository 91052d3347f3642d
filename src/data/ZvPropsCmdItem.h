// One command of an item effect ("att,5" or "psn,3,10"): a word and up to three numbers.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Ref.h"

class ZvPropsCmdItem : public lark::Ref {
  public:
    static ZvPropsCmdItem* create(const std::string& cmd, int value1, int value2, int value3) {
        auto* item = new ZvPropsCmdItem();
        item->cmd = cmd;
        item->value1 = value1;
        item->value2 = value2;
        item->value3 = value3;
        item->autorelease();
        return item;
    }

    std::string cmd;
    int32_t value1 = 0;
    int32_t value2 = 0;
    int32_t value3 = 0;
};
