/*
 * Credits a kill to the shared tally and the player's data, then passes the role's drops one by
 * one through a handler that stores them and fires the hooks. The tally changes even for a role
 * without a data record; experience and drops need one.
 */
#include "battle/ZvKillRewards.h"

#include <string>
#include <vector>

#include "battle/ZvBattleTally.h"
#include "data/StringTable.h"
#include "data/ZvGameShared.h"
#include "roles/ZvRoleObj.h"
#include "save/ZvGameDatas.h"

void ZvKillRewards::roleHittedDown(ZvRoleObj* role) {
    if (!role) {
        return;
    }
    ZvRoleDataInfo* data = role->getRoleData();
    ++tally_.killCount;
    if (data) {
        ZvGameShared::getInstance()->addExp(data->re_exp);
    }
    tally_.killScore.setNum(tally_.killScore.getNum() + role->getHitScore());
    if (data && !data->re_item.empty()) {
        std::vector<ZvPropsItemGroup> drops;
        ZvGameShared::getItemDropByStr(drops, data->re_item);
        for (const ZvPropsItemGroup& drop : drops) {
            handleDrop(role, drop);
        }
    }
    if (onExperience) {
        onExperience();
    }
}

void ZvKillRewards::handleDrop(ZvRoleObj* role, const ZvPropsItemGroup& drop) {
    // A drop the inventory refuses ends here with a toast: no hook runs for it, and the caller
    // goes on to the next drop.
    if (!ZvGameDatas::getInstance()->addToInventory(drop)) {
        const std::string text = StringTable::getInstance()->getRC("rs_txt_inventory_full");
        ZvGameShared::getInstance()->showToastInfos(text.c_str(), host_, 1.5f);
        return;
    }
    // A positive itemId is an item; zero or less counts as coins.
    if (drop.itemId > 0) {
        ZvGameShared::getInstance()->showToastGetProps(drop, host_, 2.0f);
        if (onItem) {
            onItem();
        }
        if (onItemFrom) {
            onItemFrom(role, drop.itemId);
        }
    } else if (onCoins) {
        onCoins(role, drop.count.getNum());
    }
}
