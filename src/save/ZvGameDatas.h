// Everything the player owns and has reached: settings, money, level, attributes, inventory,
// equipment and stage progress, loaded from the save store and written back at checkpoints.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "data/ZvLanguage.h"
#include "data/ZvPlayerStatusInfo.h"
#include "data/ZvPropsItemGroup.h"
#include "engine/base/Ref.h"
#include "save/MyInt.h"
#include "save/ZvProperty.h"

class ZvCatalog;
class ZvGameDataManager;

enum { GAME_MODE_STAGE = 0, GAME_MODE_FREE = 1 };

class ZvGameDatas : public lark::Ref {
  public:
    static constexpr int INVENTORY_SLOTS = 21;
    static constexpr int EQUIP_SLOTS = 2;

    // The ranges the saved numbers are kept in: a number beyond its range is clamped as it is
    // read, with one line in the log, so no later sum can overflow.
    static constexpr int MAX_LEVEL = 90;
    /// The highest base attribute: the inventory spends no point past it.
    static constexpr int MAX_ATTRIBUTE = 99;
    /// Free status points: a reset at the top level frees every point earned past level 1.
    static constexpr int MAX_STATUS_POINTS = 3 * (MAX_LEVEL - 1);
    static constexpr int MAX_AMOUNT = 1000000000;   // gems, experience, scores, launches
    static constexpr int MAX_ITEM_COUNT = 1000000;  // one stack in the bag, or one delivery
    static constexpr size_t MAX_PENDING = 256;      // paid items waiting for room in the bag

    /// The player data of the run, loaded from the save in the writable directory on first use.
    static ZvGameDatas* getInstance();
    /// Flushes and ends the player data of the run (the game's normal end).
    static void destroyInstance();
    /// Player data over a given store and catalog (tests and tools); holds a reference to the
    /// store, reads `catalog` for items and stages.
    static ZvGameDatas* createWith(ZvGameDataManager* store, ZvCatalog& catalog);
    ~ZvGameDatas() override;

    ZV_PROPERTY(int, LaunchCount, 0)
    ZV_PROPERTY(bool, IsEffect, true)
    ZV_PROPERTY(bool, IsMusic, true)
    ZV_PROPERTY(bool, IsSound, true)
    ZV_PROPERTY(bool, IsVibrate, true)
    ZV_PROPERTY(int, CurLanguage, LANGUAGE_ENGLISH)
    ZV_PROPERTY(float, HandlingRatio, 50.0f)
    ZV_PROPERTY(long, LastBonusTime, 0)
    ZV_PROPERTY(std::string, PlayerName, "Player")
    ZV_PROPERTY(MyInt, Money, MyInt())
    ZV_PROPERTY(MyInt, Gems, MyInt())
    ZV_PROPERTY(MyInt, Exp, MyInt())
    ZV_PROPERTY(MyInt, CurLevel, MyInt(1))
    ZV_PROPERTY(MyInt, StatusPts, MyInt())
    ZV_PROPERTY(MyInt, BaseStr, MyInt())
    ZV_PROPERTY(MyInt, BaseAccr, MyInt())
    ZV_PROPERTY(MyInt, BaseCtrl, MyInt())
    ZV_PROPERTY(int, TargetStage, 0)
    ZV_PROPERTY(bool, IsTechAim, false)
    ZV_PROPERTY(bool, IsTechProps, false)
    ZV_PROPERTY(int, NetPlayerID, 0)
    ZV_PROPERTY(MyInt, FreeModeBestScore, MyInt())
    ZV_PROPERTY(MyInt, StaticTotalExp, MyInt())
    ZV_PROPERTY(int, CurGameMode, GAME_MODE_STAGE)
    /// Screen shakes and the hit stop (some players get motion-sick).
    ZV_PROPERTY(bool, IsMotionEffects, true)

  public:
    struct InventorySlot {
        int32_t itemId = 0;  // 0 = empty
        MyInt count;
    };

    ZvPlayerStatusInfo* getPlayerStatus() const { return status_; }
    void updateCurPlayerStatus();

    /// Reads every key from the save store, then the stages and the inventory.
    void UpdateGameData();
    /// The save checkpoint: writes everything and saves; false when the save was not written.
    bool FlushGameData();

    void loadStagesData();
    void saveStagesData();
    void loadInventoryData();
    void saveInventoryData();

    /// Adds (or with a negative amount spends) coins; never below 0, never past the largest int.
    void addMoney(int amount);
    int getStorageNum(int itemId) const;
    bool checkInventoryForItem(int itemId, int count) const;
    bool inventoryHasSpace(const ZvPropsItemGroup& group) const;
    /// Puts the group into the inventory; coins go to the money. True when placed completely.
    bool addToInventory(const ZvPropsItemGroup& group);
    /// Keeps a paid item that found no room; it is saved with the inventory and delivered by
    /// deliverPendingItems() once the bag has space.
    void addPendingDelivery(const ZvPropsItemGroup& group);
    /// Moves every kept item that now fits into the inventory; the number of groups delivered.
    int deliverPendingItems();
    size_t getPendingDeliveryCount() const { return pending_.size(); }
    void removeFromInventory(int itemId, int count);
    void removeTagSlotItem(int slot, int count);
    void swapSlotItem(int slotA, int slotB);
    /// Wears the item of an inventory slot; false only for a slot outside 0-20.
    bool equipTagSlotItem(int slot);
    /// Takes the item of an equipment slot back into the inventory; true when it moved.
    bool removeTagSlotEquip(int equipSlot);

    /// An empty slot, and 0, for an index outside the bag or the equipment.
    const InventorySlot& getInventorySlot(int slot) const;
    int getEquipSlot(int equipSlot) const;
    /// Sets an inventory slot directly (the inventory page's drag and drop, tests).
    void setInventorySlot(int slot, int itemId, int count);
    void setEquipSlot(int equipSlot, int itemId);

    ZvGameDataManager* getDataManager() const { return store_; }
    ZvCatalog& getCatalog() const { return catalog_; }

  private:
    ZvGameDatas(ZvGameDataManager* store, ZvCatalog& catalog);
    static bool isInventorySlot(int slot) { return slot >= 0 && slot < INVENTORY_SLOTS; }
    static bool isEquipSlot(int slot) { return slot >= 0 && slot < EQUIP_SLOTS; }
    void clearSlot(int slot);
    void readSettings();
    void writeSettings();
    void ensureStagesLoaded();

    ZvGameDataManager* store_;
    ZvCatalog& catalog_;
    std::mutex flushLock_;
    std::array<InventorySlot, INVENTORY_SLOTS> inventory_{};
    std::array<int32_t, EQUIP_SLOTS> equipment_{};
    std::vector<ZvPropsItemGroup> pending_;
    ZvPlayerStatusInfo* status_;
};
