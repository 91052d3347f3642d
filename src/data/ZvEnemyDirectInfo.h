// One entry of an enemy list: which role enters, where, and how long until the next one.
#pragma once

#include <cstdint>

#include "data/ZvRecord.h"
#include "engine/base/Types.h"

class ZvEnemyDirectInfo : public ZvRecord<ZvEnemyDirectInfo> {
  public:
    int16_t roleId = 0;
    float delay = 0.0f;
    bool hasPos = false;
    lark::Vec2 pos{0.0f, 0.0f};
};
