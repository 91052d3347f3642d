/*
 * Goes through the parsed data tables one by one (roles, stages, free mode, items, store offers)
 * and reports values and cross-references that do not hold up. Each check builds a label from the
 * file name and record, passes its findings to problem() and carries on, so one bad record does
 * not hide the next. Stages and free mode share the enemy list check, while scenes and pictures go
 * out through the hooks. The model action map must be filled before the roles are checked, because
 * a role whose model has no entry there is reported as having no model.
 */
#include "app/ZvCatalogCheck.h"

#include <utility>

#include "data/ZvCatalog.h"
#include "data/ZvCatalogParser.h"

namespace {

// The actions a role asks its model for; every role of the cast has the first eight.
const char* const kBaseActions[] = {"sd", "sl", "rd", "rl", "id", "il", "dd", "dl"};
// Effect words accepted on equipment, compared whole and case-sensitively. A new equipment effect
// must be added here, or checkItems reports it as doing nothing.
const std::set<std::string> kEquipWords = {"att", "arr", "acc", "tec", "psn", "frz", "dbl"};
const std::set<std::string> kBattleWords = {"bmb", "fix", "slw"};

}  // namespace

ZvCatalogCheck::ZvCatalogCheck(const ZvCatalog& catalog,
                               const std::map<int, std::set<std::string>>& modelActions,
                               Hooks hooks)
    : catalog_(catalog), modelActions_(modelActions), hooks_(std::move(hooks)) {}

void ZvCatalogCheck::checkRoleData() {
    if (catalog_.getRoleDataMap().empty()) {
        problem("rd.dat", "no role data");
    }
    for (const auto& [id, role] : catalog_.getRoleDataMap()) {
        const std::string where = "rd.dat role " + std::to_string(id);
        if (role->max_hp <= 0) {
            problem(where, "max_hp must be above 0");
        }
        if (role->speed_val <= 0) {
            problem(where, "speed_val must be above 0");
        }
        // The model must be known to both the catalog and the action map. If either lacks it, the
        // action checks are skipped, since there would be no action set to read.
        auto model = modelActions_.find(role->role_model);
        if (!catalog_.getRoleModelInfo(role->role_model) || model == modelActions_.end()) {
            problem(where, "role_model " + std::to_string(role->role_model) + " is not in el.dat");
        } else {
            for (const char* action : kBaseActions) {
                if (!model->second.count(action)) {
                    problem(where, std::string("its model has no \"") + action + "\" action");
                }
            }
            // Having "at" or "st" counts as able to attack. Policy 2 is excused from having one,
            // but a policy 2 role that does have one still needs a positive att_speed.
            const bool fights = model->second.count("at") || model->second.count("st");
            if (role->role_policy != 2 && !fights) {
                problem(where,
                        "walks up to the player but its model has neither \"at\" nor \"st\"");
            }
            if (fights && role->att_speed <= 0.0f) {
                problem(where, "attacks but att_speed is not above 0");
            }
        }
        if (role->color.r == 0 && role->color.g == 0 && role->color.b == 0) {
            problem(where, "color is black (an absent colour tints the role black)");
        }
        for (const auto& entry : ZvCatalogParser::splitEntries(role->re_item)) {
            // Indexes 0 to 3 are read below, so a shorter entry is reported and skipped. Fields
            // after the fourth are ignored.
            if (entry.size() < 4) {
                problem(where, "drop entry needs itemId,min,max,chance");
                continue;
            }
            const int item = ZvCatalogParser::toInt(entry[0]);
            const int lo = ZvCatalogParser::toInt(entry[1]);
            const int hi = ZvCatalogParser::toInt(entry[2]);
            const int chance = ZvCatalogParser::toInt(entry[3]);
            // Item numbers of 0 or less are not looked up: 0 stands for coins, which have no
            // record in pl.dat.
            if (item > 0 && !catalog_.getPropsInfo(item)) {
                problem(where, "drops item " + std::to_string(item) + ", which pl.dat lacks");
            }
            // For example 5,1,3,20 passes, 5,3,1,20 fails on min above max, and 5,0,0,20 fails
            // because the maximum is below 1. A minimum of 0 is accepted when the maximum is at
            // least 1.
            if (lo > hi || hi < 1 || chance < 1 || chance > 100) {
                problem(where, "drop entry for item " + std::to_string(item) +
                                   " has min > max, nothing to drop or a chance outside 1..100");
            }
        }
    }
}

// Counts the non-empty pieces between the '|' marks, then parses the same text and compares. With
// 3 pieces and 1 parsed entry, the report says the list stops at entry 2 of 3. The entries that
// were parsed are still checked.
void ZvCatalogCheck::checkEnemyList(const std::string& where, const std::string& list) {
    size_t pieces = 0;
    for (const std::string& piece : ZvCatalogParser::split(list, '|')) {
        pieces += piece.empty() ? 0 : 1;
    }
    ZvRefList<ZvEnemyDirectInfo> entries;
    ZvCatalogParser::getEnemyInfoListByStr(entries, list);
    // Tested first, so a list that fails at its very first entry is reported as empty, not as
    // stopping at entry 1.
    if (entries.empty()) {
        problem(where, "enemy list is empty");
    } else if (entries.size() < pieces) {
        problem(where, "enemy list stops at entry " + std::to_string(entries.size() + 1) + " of " +
                           std::to_string(pieces) + " (an entry without a comma)");
    }
    for (const ZvEnemyDirectInfo* e : entries) {
        if (!catalog_.getRoleDataInfo(e->roleId)) {
            problem(where, "role " + std::to_string(e->roleId) + " is not in rd.dat");
        }
        if (e->delay < 0.0f) {
            problem(where, "negative delay after role " + std::to_string(e->roleId));
        }
        // Only entries with their own position are tested. Both side edges count as on the field,
        // and y has a lower limit only.
        if (e->hasPos && (e->pos.x < 0.0f || e->pos.x > FIELD_WIDTH || e->pos.y < 0.0f)) {
            problem(where,
                    "entry point of role " + std::to_string(e->roleId) + " is off the field");
        }
    }
}

void ZvCatalogCheck::checkStages() {
    const auto& stages = catalog_.getStageList();
    if (stages.empty()) {
        problem("md.dat", "no stages");
    }
    for (size_t i = 0; i < stages.size(); ++i) {
        const ZvStageInfo* stage = stages.at(i);
        const std::string where = "md.dat stage " + std::to_string(stage->stage_id);
        // The id must equal the record's position, so one gap reports every record after it: ids
        // 0, 1, 3, 4 give two problems, for records 2 and 3.
        if (stage->stage_id != int(i)) {
            problem(where, "is record " + std::to_string(i) +
                               "; stages must be numbered 0, 1, 2, ... in file order");
        }
        if (stage->enemyGroups.size() < 2) {
            problem(where, "needs two or more alternative enemy lists");
        }
        for (size_t g = 0; g < stage->enemyGroups.size(); ++g) {
            checkEnemyList(where + " list " + std::to_string(g + 1), stage->enemyGroups[g]);
        }
        if (stage->map_file.empty()) {
            problem(where, "no map_file");
        } else {
            // Called once for each stage, even when several stages name the same map file; repeats
            // are not filtered here.
            hooks_.checkScene(stage->map_file);
        }
    }
}

void ZvCatalogCheck::checkFreeMode() {
    if (catalog_.getFreeModeStageList().empty()) {
        problem("fm.dat", "no free-mode stage");
    }
    for (const ZvStageInfo* stage : catalog_.getFreeModeStageList()) {
        if (stage->map_file.empty()) {
            problem("fm.dat stage " + std::to_string(stage->stage_id), "no map_file");
        } else {
            hooks_.checkScene(stage->map_file);
        }
    }
    std::set<int> levels;
    // Groups are labelled by their place in the list, counted from 1, because several may share a
    // level.
    int n = 0;
    for (const ZvEnemyDirectGroup* group : catalog_.getFreeModeGroupList()) {
        ++n;
        levels.insert(group->level);
        if (group->level < 1 || group->level > 9) {
            problem("fm.dat group " + std::to_string(n),
                    "level " + std::to_string(group->level) + " is never played (levels are 1..9)");
        }
        checkEnemyList("fm.dat group " + std::to_string(n), group->enemyList);
    }
    // Every level needs at least one group. Groups for levels 1, 2 and 4 alone give a line each
    // for 3 and for 5 to 9.
    for (int level = 1; level <= 9; ++level) {
        if (!levels.count(level)) {
            problem("fm.dat", "no enemy group for level " + std::to_string(level) +
                                  ": the free run would end there");
        }
    }
}

void ZvCatalogCheck::checkItems() {
    if (catalog_.getPropsItemMap().empty()) {
        problem("pl.dat", "no items");
    }
    for (const auto& [id, item] : catalog_.getPropsItemMap()) {
        const std::string where = "pl.dat item " + std::to_string(id);
        if (id <= 0) {
            problem(where, "item ids start at 1 (0 stands for coins)");
        }
        if (item->name.empty() || item->name_cn.empty()) {
            problem(where, "needs a name in English and in Chinese");
        }
        if (item->info.empty() || item->info_cn.empty()) {
            problem(where, "needs a description in English and in Chinese");
        }
        // An empty icon is passed on as an empty name; adding the prefix would turn it into a bare
        // folder path.
        hooks_.checkPicture(where + " icon", item->icon.empty() ? "" : "items_tex/" + item->icon);
        if (item->sell_p <= 0) {
            problem(where, "sell_p must be above 0");
        }
        ZvRefList<ZvPropsCmdItem> cmds;
        ZvCatalogParser::getItemCmdList(item->effect, cmds);
        if (cmds.empty()) {
            problem(where, "no effect");
        }
        // The type decides first, so use_t is not looked at for equipment. Other items are sorted
        // by use_t: 1 for battle, 2 for the inventory.
        if (item->type == 1) {
            if (item->sub_t != 0 && item->sub_t != 1) {
                problem(where, "equipment with sub_t " + std::to_string(item->sub_t) +
                                   " fits no slot (0 or 1)");
            }
            for (const ZvPropsCmdItem* c : cmds) {
                if (!kEquipWords.count(c->cmd)) {
                    problem(where, "equipment effect \"" + c->cmd + "\" does nothing");
                }
            }
        } else if (item->use_t == 1) {
            for (const ZvPropsCmdItem* c : cmds) {
                if (!kBattleWords.count(c->cmd)) {
                    // Only "slw" needs a third value: with 3, 2, 0 it is reported, while "bmb"
                    // with the same values passes.
                    problem(where, "battle item effect \"" + c->cmd + "\" does nothing");
                } else if (c->value1 <= 0 || c->value2 <= 0 ||
                           (c->cmd == "slw" && c->value3 <= 0)) {
                    problem(where, "battle item effect \"" + c->cmd + "\" needs values above 0");
                }
            }
        } else if (item->use_t == 2) {
            // One "rst_sp" anywhere in the list is enough; other words beside it are not reported.
            bool reset = false;
            for (const ZvPropsCmdItem* c : cmds) {
                reset = reset || c->cmd == "rst_sp";
            }
            if (!reset) {
                problem(where, "used from the inventory but has no \"rst_sp\"");
            }
        } else {
            problem(where, "neither equipment nor usable: it can only be sold");
        }
    }
}

void ZvCatalogCheck::checkStore() {
    if (catalog_.getStoreItemList().empty()) {
        problem("sl.dat", "no offers");
    }
    std::set<int> ids;
    for (const ZvStoreItemInfo* offer : catalog_.getStoreItemList()) {
        const std::string where = "sl.dat offer " + std::to_string(offer->store_id);
        // insert() gives false for an id already seen, so the first offer passes and each later
        // one with that id is reported.
        if (!ids.insert(offer->store_id).second) {
            problem(where, "store_id used twice; lookups find the first");
        }
        if (offer->item_count <= 0) {
            problem(where, "item_count must be above 0");
        }
        // May be null from here on, for coins or an unknown item, so the tests below check it
        // before use.
        const ZvPropsItemInfo* item = catalog_.getPropsInfo(offer->item_id);
        if (offer->item_id != 0 && !item) {
            problem(where, "sells item " + std::to_string(offer->item_id) + ", which pl.dat lacks");
        }
        // A non-zero info_src means the offer brings its own icon and names. With 0, only an offer
        // without an item is reported, as it has no item to take them from.
        if (offer->info_src != 0) {
            hooks_.checkPicture(where + " icon",
                                offer->icon.empty() ? "" : "items_tex/" + offer->icon);
            if (offer->name.empty() || offer->name_cn.empty()) {
                problem(where, "shows its own texts but has no name in English and Chinese");
            }
        } else if (offer->item_id == 0) {
            problem(where, "sells coins but info_src is 0, so it has no picture or name");
        }
        // Coin packs need a product id and a price text, and their price field is not tested. For
        // other offers, price_t 0 takes the price from the item's sell_p, so price 0 passes there
        // if sell_p is 30; with any other price_t, price itself must be above 0.
        if (offer->category == 2) {
            if (offer->google_pid.empty()) {
                problem(where, "coin pack without a google_pid: purchases cannot be matched");
            }
            if (offer->price_str.empty()) {
                problem(where, "coin pack without a price_str");
            }
        } else if (offer->price_t == 0 ? (!item || item->sell_p <= 0) : offer->price <= 0) {
            problem(where, "has no price");
        }
        if (offer->category == 1 && item && item->type != 1) {
            problem(where, "equipment page offer of an item that is not equipment");
        }
    }
}
