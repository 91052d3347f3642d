// One item of the catalog (pl.dat): equipment or an ordinary item, with its price and effect.
#pragma once

#include <cstdint>
#include <string>

#include "data/ZvLanguage.h"
#include "data/ZvRecord.h"

class ZvPropsItemInfo : public ZvRecord<ZvPropsItemInfo> {
  public:
    int32_t item_id = 0;
    int16_t type = 0;   // 1 = equipment
    int16_t sub_t = 0;  // equipment slot (0 or 1)
    int16_t use_t = 0;  // 1 = in battle, 2 = from the inventory
    int16_t group = 1;
    int32_t sell_p = 0;
    std::string icon;
    std::string effect;
    std::string name, name_cn;
    std::string info, info_cn;

    const std::string& getItemName(int language) const {
        return pickLanguageText(language, name, name_cn);
    }
    const std::string& getItemInfo(int language) const {
        return pickLanguageText(language, info, info_cn);
    }
    bool couldUseInBattle() const { return use_t == 1; }
};
