// The player's combat status, computed from level, attributes and the worn equipment.
#pragma once

#include <cstdint>

#include "data/ZvRecord.h"
#include "save/MyInt.h"

class ZvPlayerStatusInfo : public ZvRecord<ZvPlayerStatusInfo> {
  public:
    MyInt hpVal;
    MyInt arrowNum;
    MyInt maxArrowNum;
    MyInt attAdd;
    MyInt accAdd;
    MyInt tecAdd;
    MyInt strVal;
    MyInt accrVal;
    MyInt ctrlVal;
    int32_t psnTime = 0;
    int32_t psnDamage = 0;
    int32_t frzTime = 0;
    int32_t frzValue = 0;
    bool doubleShot = true;  // cleared and recomputed by every status update
};
