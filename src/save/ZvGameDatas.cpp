/*
 * Moves the player's state between the save store and memory, and applies the rules for coins, bag
 * slots and worn items in between. Loading clamps the stored numbers to their ranges, puts stage
 * progress on the catalog's own stage objects, and derives the combat status last, because it
 * needs the level, base attributes and worn items. Gameplay calls change memory only. A flush
 * delivers waiting items, copies everything into the store's document and then has the store write
 * its file. Bag code relies on item id 0 meaning an empty slot, so cleared slots are reset to
 * zero.
 */
#include "save/ZvGameDatas.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "app/ZvGameUtils.h"
#include "data/ZvCatalog.h"
#include "data/ZvGameShared.h"
#include "engine/base/Log.h"
#include "save/ZvGameDataManager.h"

namespace {

// Null until the first getInstance() and again after destroyInstance(); while set, it owns the
// reference that came with new.
ZvGameDatas* sharedDatas = nullptr;

// The floor for the arrow supply, not a bonus: worn items adding 30 still give 50, and items
// adding 80 give 80.
constexpr int MIN_ARROWS = 50;

// The separator goes before every record except the first, so "1,0" and "2,1" become "1,0;2,1",
// and no records give an empty text.
std::string joinRecords(const std::vector<std::string>& records, char separator) {
    std::string text;
    for (size_t i = 0; i < records.size(); ++i) {
        text += (i ? std::string(1, separator) : "") + records[i];
    }
    return text;
}

// A saved number kept within [low, high]; one beyond is logged and clamped.
int clampSaved(const char* what, long long value, int low, int high) {
    // The value arrives as a long long so that one too big for an int is caught before it is
    // narrowed: 3000000000 with the full int range is kept as 2147483647 instead of wrapping to a
    // negative number.
    if (value < low || value > high) {
        int kept = value < low ? low : high;
        lark::log("save: %s %lld outside %d..%d, kept as %d", what, value, low, high, kept);
        return kept;
    }
    return static_cast<int>(value);
}

// A number of a saved record within [low, high], 0 when the record is shorter.
int numberAt(const std::vector<std::string>& numbers, size_t index, const char* what,
             int low = INT_MIN, int high = INT_MAX) {
    // Text that is not a number reads as 0, as a missing field does. That 0 is still clamped, so a
    // range starting above 0 would raise it.
    long long value =
        index < numbers.size() ? std::strtoll(numbers[index].c_str(), nullptr, 10) : 0;
    return clampSaved(what, value, low, high);
}

}  // namespace

// The first call loads the whole save, so it needs the shared catalog to be available by then.
ZvGameDatas* ZvGameDatas::getInstance() {
    if (!sharedDatas) {
        sharedDatas = new ZvGameDatas(ZvGameDataManager::create(), *ZvGameShared::getInstance());
    }
    return sharedDatas;
}

// The pointer is cleared before the release because the destructor flushes: code that runs during
// that flush must not be handed an object that is being destroyed.
void ZvGameDatas::destroyInstance() {
    if (sharedDatas) {
        ZvGameDatas* datas = sharedDatas;
        sharedDatas = nullptr;
        datas->release();
    }
}

// The new object is autoreleased, so a caller that wants to keep it must retain it. Its destructor
// flushes into the given store as well.
ZvGameDatas* ZvGameDatas::createWith(ZvGameDataManager* store, ZvCatalog& catalog) {
    auto* datas = new ZvGameDatas(store, catalog);
    datas->autorelease();
    return datas;
}

ZvGameDatas::ZvGameDatas(ZvGameDataManager* store, ZvCatalog& catalog)
    : store_(store), catalog_(catalog), status_(ZvPlayerStatusInfo::create()) {
    // Both references are taken before loading, since UpdateGameData() reads the store and
    // finishes by filling the status object. The destructor gives them back.
    store_->retain();
    status_->retain();
    UpdateGameData();
    // The game mode has no key in the save, so each new object starts in stage mode.
    setCurGameMode(GAME_MODE_STAGE);
}

// The flush has to come before the releases, as it still writes through the store.
ZvGameDatas::~ZvGameDatas() {
    // The game's normal end is a checkpoint too, so a run always leaves its progress behind.
    FlushGameData();
    store_->release();
    status_->release();
}

void ZvGameDatas::readSettings() {
    ZvGameDataManager& s = *store_;
    // For a missing key the fallback passes through the same clamp, so it must lie inside the
    // range too.
    auto ranged = [&s](const char* key, int fallback, int low, int high) {
        return clampSaved(key, s.getIntegerForKey(key, fallback), low, high);
    };
    auto readInt = [&ranged](const char* key, int fallback, int low, int high) {
        return MyInt(ranged(key, fallback, low, high));
    };
    setLaunchCount(ranged("launch_count", 0, 0, MAX_AMOUNT));
    setIsEffect(s.getBoolForKey("is_effect", true));
    setIsMusic(s.getBoolForKey("is_music", true));
    setIsSound(s.getBoolForKey("is_sound", true));
    setIsVibrate(s.getBoolForKey("is_vibrate", true));
    setCurLanguage(ranged("cur_language", LANGUAGE_ENGLISH, LANGUAGE_ENGLISH, LANGUAGE_JAPANESE));
    // The aiming speed is a percentage; a time is seconds since 1970 (any date before 5138).
    setHandlingRatio(std::clamp(s.getFloatForKey("handling_ratio", 50.0f), 0.0f, 100.0f));
    double bonusTime = s.getDoubleForKey("last_bonus_time", 0.0);
    // The finite check is needed because clamp lets a NaN through, and converting a NaN to an
    // integer is undefined. An infinite time also becomes 0 rather than the upper limit.
    setLastBonusTime(std::isfinite(bonusTime) ? static_cast<long>(std::clamp(bonusTime, 0.0, 1e11))
                                              : 0L);
    // A name of control characters only is none: the leaderboard service refuses an empty one.
    const std::string name =
        ZvGameUtils::shownName(s.getStringForKey("player_name", ZvGameUtils::DEFAULT_PLAYER_NAME));
    setPlayerName(name.empty() ? ZvGameUtils::DEFAULT_PLAYER_NAME : name);
    setMoney(readInt("money", 0, 0, INT_MAX));  // every change of money is clamped too
    setGems(readInt("gems", 0, 0, MAX_AMOUNT));
    setExp(readInt("exp", 0, 0, MAX_AMOUNT));
    // The lowest level is 1, so a saved 0 is raised to 1 and the health formula starts from 110.
    setCurLevel(readInt("level", 1, 1, MAX_LEVEL));
    setStatusPts(readInt("stat_pts", 0, 0, MAX_STATUS_POINTS));
    setBaseStr(readInt("base_str", 0, 0, MAX_ATTRIBUTE));
    setBaseAccr(readInt("base_accr", 0, 0, MAX_ATTRIBUTE));
    setBaseCtrl(readInt("base_ctrl", 0, 0, MAX_ATTRIBUTE));
    setTargetStage(ranged("tag_stage", 0, 0, MAX_AMOUNT));
    setIsTechAim(s.getBoolForKey("is_tech_aim", false));
    setIsTechProps(s.getBoolForKey("is_tech_props", false));
    // Read without a range, so negative ids are kept as they are.
    setNetPlayerID(s.getIntegerForKey("net_player_id", 0));
    setFreeModeBestScore(readInt("freemode_bestscore", 0, 0, MAX_AMOUNT));
    setStaticTotalExp(readInt("static_total_exp", 0, 0, MAX_AMOUNT));
    // Newer than every other key: a save without it has the motion on.
    setIsMotionEffects(s.getBoolForKey("is_motion_effects", true));
}

// The keys must match those in readSettings() exactly, or a setting falls back to its default at
// the next load. This changes only the store's document; FlushGameData() adds the motion setting
// and saves the file.
void ZvGameDatas::writeSettings() {
    ZvGameDataManager& s = *store_;
    s.setIntegerForKey("launch_count", getLaunchCount());
    s.setBoolForKey("is_effect", getIsEffect());
    s.setBoolForKey("is_music", getIsMusic());
    s.setBoolForKey("is_sound", getIsSound());
    s.setBoolForKey("is_vibrate", getIsVibrate());
    s.setIntegerForKey("cur_language", getCurLanguage());
    s.setFloatForKey("handling_ratio", getHandlingRatio());
    s.setDoubleForKey("last_bonus_time", static_cast<double>(getLastBonusTime()));
    s.setStringForKey("player_name", getPlayerName());
    s.setIntegerForKey("money", getMoney().getNum());
    s.setIntegerForKey("gems", getGems().getNum());
    s.setIntegerForKey("exp", getExp().getNum());
    s.setIntegerForKey("level", getCurLevel().getNum());
    s.setIntegerForKey("stat_pts", getStatusPts().getNum());
    s.setIntegerForKey("base_str", getBaseStr().getNum());
    s.setIntegerForKey("base_accr", getBaseAccr().getNum());
    s.setIntegerForKey("base_ctrl", getBaseCtrl().getNum());
    s.setIntegerForKey("tag_stage", getTargetStage());
    s.setBoolForKey("is_tech_aim", getIsTechAim());
    s.setBoolForKey("is_tech_props", getIsTechProps());
    s.setIntegerForKey("net_player_id", getNetPlayerID());
    s.setIntegerForKey("freemode_bestscore", getFreeModeBestScore().getNum());
    s.setIntegerForKey("static_total_exp", getStaticTotalExp().getNum());
}

// The status comes last because it is computed from the level and base attributes read first and
// from the equipment read with the inventory.
void ZvGameDatas::UpdateGameData() {
    readSettings();
    loadStagesData();
    loadInventoryData();
    updateCurPlayerStatus();
}

bool ZvGameDatas::FlushGameData() {
    // Keeps two flushes from mixing their writes to the document. The mutex is not recursive, so
    // nothing called from here may flush again. The other methods do not take it.
    std::lock_guard<std::mutex> lock(flushLock_);
    // Delivery runs before the inventory is written, so a delivered item is saved in the bag and
    // no longer as waiting. Saving between the two steps could record it in the wrong place.
    deliverPendingItems();
    writeSettings();
    saveStagesData();
    saveInventoryData();
    // Written last, so that it follows every older key even in a new save.
    store_->setBoolForKey("is_motion_effects", getIsMotionEffects());
    return store_->saveDataFile();
}

// Stage progress lives on the catalog's stage objects, so they must exist before it is read or
// written. Saving with an empty list would replace the stored progress with an empty text.
void ZvGameDatas::ensureStagesLoaded() {
    if (catalog_.getStageList().empty()) {
        catalog_.loadStageFile();
    }
}

void ZvGameDatas::loadStagesData() {
    ensureStagesLoaded();
    // A record is id, state, stars, best score: "12,1,3,4500" marks stage 12 as won with three
    // stars and a best score of 4500. A cut record "12,1" gives 0 stars and score 0.
    std::string text = store_->getStringForKey("stage_datas", "");
    for (const auto& numbers : ZvCatalogParser::splitEntries(text, ';')) {
        ZvStageInfo* stage = catalog_.getStageInfoByID(numberAt(numbers, 0, "stage id"));
        // Progress for an id the catalog lacks is skipped, and the next save leaves it out because
        // saveStagesData() writes catalog stages only. A stage without a record keeps the values
        // it already has.
        if (!stage) {
            continue;
        }
        // -1 locked, 0 open, 1 won; up to three stars.
        stage->stageState = static_cast<int16_t>(numberAt(numbers, 1, "stage state", -1, 1));
        stage->stageStars = static_cast<int16_t>(numberAt(numbers, 2, "stage stars", 0, 3));
        stage->bestScore = numberAt(numbers, 3, "stage best score", 0, MAX_AMOUNT);
    }
}

void ZvGameDatas::saveStagesData() {
    ensureStagesLoaded();
    std::vector<std::string> records;
    for (const ZvStageInfo* stage : catalog_.getStageList()) {
        records.push_back(
            std::to_string(stage->stage_id) + "," + std::to_string(stage->stageState) + "," +
            std::to_string(stage->stageStars) + "," + std::to_string(stage->bestScore));
    }
    store_->setStringForKey("stage_datas", joinRecords(records, ';'));
}

void ZvGameDatas::loadInventoryData() {
    std::string items = store_->getStringForKey("ivt_items", "");
    // A record is slot, item, count, so "3,101,5" puts five of item 101 into slot 3. If a slot is
    // listed twice, the later record wins.
    for (const auto& numbers : ZvCatalogParser::splitEntries(items, ';')) {
        int slot = numberAt(numbers, 0, "bag slot");
        if (isInventorySlot(slot)) {
            inventory_[slot].itemId = numberAt(numbers, 1, "bag item");
            inventory_[slot].count.setNum(numberAt(numbers, 2, "bag count", 0, MAX_ITEM_COUNT));
        }
    }
    // Brings half-valid slots to the one empty form, id 0 and count 0. Without this a negative id
    // would look occupied to inventoryHasSpace() and block the slot.
    for (int slot = 0; slot < INVENTORY_SLOTS; ++slot) {
        if (inventory_[slot].itemId <= 0 || inventory_[slot].count.getNum() <= 0) {
            clearSlot(slot);
        }
    }
    // Waiting items are appended below, so without this a second load would list them twice.
    pending_.clear();
    std::string waiting = store_->getStringForKey("pending_items", "");
    for (const auto& numbers : ZvCatalogParser::splitEntries(waiting, ';')) {
        if (pending_.size() >= MAX_PENDING) {
            lark::log("save: more than %zu paid items waiting; the rest are dropped", MAX_PENDING);
            break;
        }
        addPendingDelivery(
            ZvPropsItemGroup(numberAt(numbers, 0, "waiting item"),
                             numberAt(numbers, 1, "waiting count", 0, MAX_ITEM_COUNT)));
    }
    std::vector<std::string> equipped =
        ZvCatalogParser::split(store_->getStringForKey("eqp_slots", ""), ';');
    // A missing entry reads as 0, which means nothing is worn there.
    for (int slot = 0; slot < EQUIP_SLOTS; ++slot) {
        equipment_[slot] = numberAt(equipped, static_cast<size_t>(slot), "worn item");
    }
}

void ZvGameDatas::saveInventoryData() {
    std::vector<std::string> records;
    // Empty slots are written too, as "3,0,0", so a load overwrites every slot and items keep
    // their position in the bag.
    for (int slot = 0; slot < INVENTORY_SLOTS; ++slot) {
        records.push_back(std::to_string(slot) + "," + std::to_string(inventory_[slot].itemId) +
                          "," + std::to_string(inventory_[slot].count.getNum()));
    }
    store_->setStringForKey("ivt_items", joinRecords(records, ';'));
    store_->setStringForKey("eqp_slots",
                            std::to_string(equipment_[0]) + ";" + std::to_string(equipment_[1]));
    records.clear();
    for (const ZvPropsItemGroup& group : pending_) {
        records.push_back(std::to_string(group.itemId) + "," +
                          std::to_string(group.count.getNum()));
    }
    store_->setStringForKey("pending_items", joinRecords(records, ';'));
}

// Recomputes everything from the level, base attributes and worn items instead of adjusting old
// values, so it can be run repeatedly without adding a bonus twice. The setters for those values
// do not call it, so their callers must.
void ZvGameDatas::updateCurPlayerStatus() {
    int level = getCurLevel().getNum();
    // Level 1 gives 110 health and level 90 gives 1000.
    status_->hpVal.setNum(10 * level + 100);
    // The loop can only switch this on, so it is reset first or it would outlast the item that
    // granted it.
    status_->doubleShot = false;
    // Summed wide: an item may list an effect many times.
    long long att = 0, acc = 0, tec = 0, arr = 0, psnDamage = 0, frzValue = 0;
    int psnTime = 0, frzTime = 0;
    for (int32_t itemId : equipment_) {
        const ZvPropsItemInfo* item = itemId > 0 ? catalog_.getPropsInfo(itemId) : nullptr;
        if (!item || item->type != 1 || item->effect.empty()) {
            continue;
        }
        ZvRefList<ZvPropsCmdItem> commands;
        ZvCatalogParser::getItemCmdList(item->effect, commands);
        for (const ZvPropsCmdItem* command : commands) {
            const std::string& word = command->cmd;
            if (word == "att") {
                att += command->value1;
            } else if (word == "acc") {
                acc += command->value1;
            } else if (word == "tec") {
                tec += command->value1;
            } else if (word == "arr") {
                arr += command->value1;
            } else if (word == "psn") {
                // For "psn" and "frz" the longest time counts while the second values add up: 5
                // and 10 on one item with 3 and 4 on the other give time 5 and damage 14.
                psnTime = std::max(psnTime, command->value1);
                psnDamage += command->value2;
            } else if (word == "frz") {
                frzTime = std::max(frzTime, command->value1);
                frzValue += command->value2;
            } else if (word == "dbl") {
                status_->doubleShot = true;
            }
        }
    }
    // Brings the wide sums back to the catalog's number limit before they are narrowed to int.
    auto bounded = [](long long value) {
        const long long limit = ZvCatalogParser::MAX_NUMBER;
        return static_cast<int>(std::clamp(value, -limit, limit));
    };
    status_->attAdd.setNum(bounded(att));
    status_->accAdd.setNum(bounded(acc));
    status_->tecAdd.setNum(bounded(tec));
    status_->maxArrowNum.setNum(std::max(bounded(arr), MIN_ARROWS));
    // Each recalculation also refills the arrows to the maximum, so changing equipment does this
    // too.
    status_->arrowNum.setNum(status_->maxArrowNum.getNum());
    // The three Add fields hold the item part alone; these three values include the base
    // attributes.
    status_->strVal.setNum(bounded(att) + getBaseStr().getNum());
    status_->accrVal.setNum(bounded(acc) + getBaseAccr().getNum());
    status_->ctrlVal.setNum(bounded(tec) + getBaseCtrl().getNum());
    status_->psnTime = psnTime;
    status_->psnDamage = bounded(psnDamage);
    status_->frzTime = frzTime;
    status_->frzValue = bounded(frzValue);
}

void ZvGameDatas::addMoney(int amount) {
    // The sum is made in 64 bits because two ints can overflow. Spending 80 from a balance of 50
    // leaves 0 and reports nothing, so a caller must check the price first.
    long long balance = static_cast<long long>(getMoney().getNum()) + amount;
    setMoney(MyInt(static_cast<int>(std::clamp<long long>(balance, 0, INT_MAX))));
}

int ZvGameDatas::getStorageNum(int itemId) const {
    int total = 0;
    for (const InventorySlot& slot : inventory_) {
        if (slot.itemId == itemId) {
            total += slot.count.getNum();
        }
    }
    // Worn units count as owned here, whereas checkInventoryForItem() looks at the bag alone.
    return total + static_cast<int>(std::count(equipment_.begin(), equipment_.end(), itemId));
}

bool ZvGameDatas::checkInventoryForItem(int itemId, int count) const {
    // Ids of 0 or below name no bag item, so the check passes without looking at the money.
    if (itemId <= 0) {
        return true;
    }
    int held = 0;
    for (const InventorySlot& slot : inventory_) {
        held += slot.itemId == itemId ? slot.count.getNum() : 0;
    }
    return held >= count;
}

bool ZvGameDatas::inventoryHasSpace(const ZvPropsItemGroup& group) const {
    if (group.itemId <= 0) {
        return true;
    }
    if (!catalog_.getPropsInfo(group.itemId)) {
        return false;
    }
    // An existing stack of the same item does not help, because addToInventory() always uses up
    // one empty slot. Stacks are not merged.
    return std::any_of(inventory_.begin(), inventory_.end(),
                       [](const InventorySlot& slot) { return slot.itemId == 0; });
}

bool ZvGameDatas::addToInventory(const ZvPropsItemGroup& group) {
    int amount = group.count.getNum();
    // Id 0 stands for coins, so a negative amount here spends money.
    if (group.itemId == 0) {
        addMoney(amount);
        return true;
    }
    if (!catalog_.getPropsInfo(group.itemId)) {
        return false;
    }
    if (amount <= 0) {
        return true;
    }
    // This has to be checked before any slot changes: with no empty slot to end on, the last stack
    // carried along would be lost.
    if (!inventoryHasSpace(group)) {
        return false;
    }
    // The new amount becomes the item's first stack; the existing stacks each move on to the
    // next slot that is empty or holds the same item, and one empty slot is used up.
    int carried = amount;
    for (InventorySlot& slot : inventory_) {
        if (slot.itemId != 0 && slot.itemId != group.itemId) {
            continue;
        }
        bool wasEmpty = slot.itemId == 0;
        int held = wasEmpty ? 0 : slot.count.getNum();
        slot.itemId = group.itemId;
        slot.count.setNum(carried);
        carried = held;
        if (wasEmpty) {
            break;
        }
    }
    return true;
}

void ZvGameDatas::addPendingDelivery(const ZvPropsItemGroup& group) {
    // Coins and empty groups are not queued, so each waiting entry needs a bag slot.
    if (group.itemId > 0 && group.count.getNum() > 0) {
        pending_.push_back(group);
    }
}

int ZvGameDatas::deliverPendingItems() {
    int delivered = 0;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (inventoryHasSpace(*it) && addToInventory(*it)) {
            // erase() returns the entry after the removed one, so only the other branch steps
            // forward. A group that does not fit stays queued and the later ones are still tried.
            it = pending_.erase(it);
            ++delivered;
        } else {
            ++it;
        }
    }
    return delivered;
}

void ZvGameDatas::removeFromInventory(int itemId, int count) {
    if (itemId <= 0) {
        return;
    }
    // Takes from the last stack backwards: removing 6 from stacks of 2, 3 and 5 empties the 5 and
    // leaves 2 and 2. If the bag holds fewer, all of them go without any report, so check with
    // checkInventoryForItem() first.
    for (int slot = INVENTORY_SLOTS - 1; slot >= 0 && count > 0; --slot) {
        if (inventory_[slot].itemId != itemId) {
            continue;
        }
        int taken = std::min(count, inventory_[slot].count.getNum());
        removeTagSlotItem(slot, taken);
        count -= taken;
    }
}

void ZvGameDatas::removeTagSlotItem(int slot, int count) {
    if (!isInventorySlot(slot)) {
        return;
    }
    int left = inventory_[slot].count.getNum() - count;
    // Taking as many as the slot holds, or more, empties it, so no slot is left with an item and a
    // count of 0.
    if (left <= 0) {
        clearSlot(slot);
    } else {
        inventory_[slot].count.setNum(left);
    }
}

void ZvGameDatas::swapSlotItem(int slotA, int slotB) {
    if (isInventorySlot(slotA) && isInventorySlot(slotB)) {
        std::swap(inventory_[slotA], inventory_[slotB]);
    }
}

bool ZvGameDatas::equipTagSlotItem(int slot) {
    if (!isInventorySlot(slot)) {
        return false;
    }
    const InventorySlot& source = inventory_[slot];
    const ZvPropsItemInfo* item =
        source.itemId > 0 ? catalog_.getPropsInfo(source.itemId) : nullptr;
    // The sub_t test also guards the array access, since it is used directly as the index into the
    // two equipment slots.
    if (item && item->type == 1 && (item->sub_t == 0 || item->sub_t == 1)) {
        int previous = equipment_[item->sub_t];
        // The worn item goes back into the bag: into the slot this unit leaves empty, or any
        // empty slot. An id the catalog does not know is worth nothing and cannot be placed in
        // the bag, so it simply gives way (else it would hold the slot for ever).
        bool previousKnown = previous > 0 && catalog_.getPropsInfo(previous);
        // A stack of one is used up by wearing it, so its own slot becomes free and even a full
        // bag can make the exchange.
        bool sourceFreesUp = source.count.getNum() <= 1;
        bool previousFits =
            !previousKnown || sourceFreesUp || inventoryHasSpace(ZvPropsItemGroup(previous, 1));
        // With a full bag the worn item would have nowhere to go: then nothing changes rather
        // than losing it.
        if (previousFits) {
            equipment_[item->sub_t] = item->item_id;
            // The unit leaves the bag before the old item enters. In a full bag, wearing the
            // single item in slot 4 empties that slot, which is then the one free place for the
            // old item.
            removeTagSlotItem(slot, 1);
            if (previousKnown) {
                addToInventory(ZvPropsItemGroup(previous, 1));
            }
        }
    }
    updateCurPlayerStatus();
    // True says only that the slot index was valid. It is also returned for an empty slot, an item
    // that cannot be worn, or a bag with no room for the worn item.
    return true;
}

bool ZvGameDatas::removeTagSlotEquip(int equipSlot) {
    bool moved = false;
    if (isEquipSlot(equipSlot) && equipment_[equipSlot] > 0) {
        // A copy of the worn id, because the equipment slot is zeroed before the unit is added to
        // the bag.
        ZvPropsItemGroup unit(equipment_[equipSlot], 1);
        if (!catalog_.getPropsInfo(unit.itemId)) {
            equipment_[equipSlot] = 0;  // an id the catalog does not know only frees the slot
            moved = true;
        } else if (inventoryHasSpace(unit)) {
            equipment_[equipSlot] = 0;
            addToInventory(unit);
            moved = true;
        }
    }
    updateCurPlayerStatus();
    return moved;
}

const ZvGameDatas::InventorySlot& ZvGameDatas::getInventorySlot(int slot) const {
    // The method returns a reference, so an index outside the bag needs an object that outlives
    // the call. For a valid index the reference is to the live slot and shows later changes.
    static const InventorySlot empty{};
    return isInventorySlot(slot) ? inventory_[static_cast<size_t>(slot)] : empty;
}

int ZvGameDatas::getEquipSlot(int equipSlot) const {
    return isEquipSlot(equipSlot) ? equipment_[static_cast<size_t>(equipSlot)] : 0;
}

// Writes the id only: the bag is not touched and the status is not recomputed, so call
// updateCurPlayerStatus() afterwards.
void ZvGameDatas::setEquipSlot(int equipSlot, int itemId) {
    if (isEquipSlot(equipSlot)) {
        equipment_[static_cast<size_t>(equipSlot)] = itemId;
    }
}

void ZvGameDatas::setInventorySlot(int slot, int itemId, int count) {
    if (!isInventorySlot(slot)) {
        return;
    }
    // Either value at 0 or below empties the slot, which keeps id 0 as the single sign of an empty
    // one.
    if (itemId <= 0 || count <= 0) {
        clearSlot(slot);
        return;
    }
    inventory_[slot].itemId = itemId;
    inventory_[slot].count.setNum(count);
}

// Does not check the index; its callers test the slot or loop within the bag.
void ZvGameDatas::clearSlot(int slot) {
    inventory_[slot].itemId = 0;
    inventory_[slot].count.setNum(0);
}
