// One store offer (sl.dat): what a purchase gives, its price and how it is shown.
#pragma once

#include <cstdint>
#include <string>

#include "data/ZvLanguage.h"
#include "data/ZvRecord.h"

class ZvStoreItemInfo : public ZvRecord<ZvStoreItemInfo> {
  public:
    int32_t store_id = 0;
    int32_t item_id = 0;  // 0 = coins
    int32_t item_count = 0;
    int16_t category = 0;  // 2 = real money, 1 = hidden while owned
    int16_t price_t = 0;   // 0 = the item's sell_p, else `price`
    int32_t price = 0;
    int16_t info_src = 0;  // non-zero = this offer's own icon and texts
    std::string price_str;
    std::string icon;
    std::string google_pid, ios_pid, ms_pid;
    std::string name, name_cn, info, info_cn;

    const std::string& getItemName(int language) const {
        return pickLanguageText(language, name, name_cn);
    }
    const std::string& getItemInfo(int language) const {
        return pickLanguageText(language, info, info_cn);
    }
};
