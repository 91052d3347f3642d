// One stage of the story (md.dat) or of the free mode (fm.dat), with the player's progress on it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/ZvRecord.h"

namespace lark {
class Node;
}

class ZvStageInfo : public ZvRecord<ZvStageInfo> {
  public:
    int16_t stage_id = 0;
    int16_t type = 0;
    std::string map_file;
    int16_t stageState = -1;  // -1 locked, 0 open, 1 cleared
    int16_t stageStars = 0;
    int32_t bestScore = 0;
    lark::Node* selectorButton = nullptr;  // not owned; set by the stage selector
    std::vector<std::string> enemyGroups;
};
