// An amount of one item (item id 0 = coins): the unit of drops, purchases and inventory changes.
#pragma once

#include <cstdint>

#include "save/MyInt.h"

struct ZvPropsItemGroup {
    ZvPropsItemGroup() = default;
    ZvPropsItemGroup(int32_t item, int amount) : itemId(item), count(amount) {}

    int32_t itemId = 0;
    MyInt count;
};
