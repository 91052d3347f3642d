// One free-mode enemy group: the enemy list offered at one difficulty level.
#pragma once

#include <cstdint>
#include <string>

#include "data/ZvRecord.h"

class ZvEnemyDirectGroup : public ZvRecord<ZvEnemyDirectGroup> {
  public:
    int32_t level = 0;
    std::string enemyList;
};
