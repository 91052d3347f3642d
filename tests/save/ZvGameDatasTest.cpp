/*
 * Checks the player's data on top of the save store: defaults, saving and loading, inventory,
 * equipment, status and experience. Each test gets its own folder, a small catalog and one
 * ZvGameDatas, which reads its values through a ZvGameDataManager. Tests of loading write raw
 * texts into the store and ask for them to be read again, which bypasses the setters. The others
 * change the data directly, and some release and load it again to see what was kept.
 */
#include "save/ZvGameDatas.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "app/ZvGameUtils.h"
#include "data/ZvCatalog.h"
#include "data/ZvGameShared.h"
#include "save/ZvGameDataManager.h"
#include "tests/support/TempFolder.h"

namespace {

// Items: A (1) and B (2) ordinary; 10 a bow for slot 0 (att 5, arr 60); 11 and 12 quivers for
// slot 1 with poison; 13 a ring for slot 0 that doubles shots; 14 an item for no slot.
const char* const ITEMS = R"(<items>
  <item_info><item_id>1</item_id></item_info>
  <item_info><item_id>2</item_id></item_info>
  <item_info><item_id>10</item_id><type>1</type><sub_t>0</sub_t><effect>arr,60|att,5</effect></item_info>
  <item_info><item_id>11</item_id><type>1</type><sub_t>1</sub_t><effect>psn,3,10|arr,20</effect></item_info>
  <item_info><item_id>12</item_id><type>1</type><sub_t>0</sub_t><effect>psn,5,4|arr,20|frz,2,7</effect></item_info>
  <item_info><item_id>13</item_id><type>1</type><sub_t>0</sub_t><effect>dbl,0|acc,2|tec,4</effect></item_info>
  <item_info><item_id>14</item_id><type>1</type><sub_t>5</sub_t><effect>att,9</effect></item_info>
</items>)";
// Three stages without any progress. The fixture hands this text out when the catalog asks for
// md.dat.
const char* const STAGES = R"(<s>
  <stage_info><stage_id>1</stage_id></stage_info>
  <stage_info><stage_id>2</stage_id></stage_info>
  <stage_info><stage_id>3</stage_id></stage_info>
</s>)";

// Holds one player over one catalog and one folder. The catalog outlives a reload, so stage
// progress in it is shared by the player before and after.
class PlayerDataTest : public testing::Test {
  protected:
    // The file reader and the items must be in place before load, because creating the player
    // already uses the catalog. Any file name except md.dat reads as empty.
    void SetUp() override {
        catalog.setFileReader([](const std::string& name) {
            return name == "md.dat" ? std::string(STAGES) : std::string();
        });
        catalog.loadPropsItemInfos(ITEMS);
        datas = load();
    }
    void TearDown() override {
        // datas is still null if SetUp ended before the load.
        if (datas) {
            datas->release();
        }
    }
    ZvGameDatas* load() {
        // The clock stands at 0, so ten seconds never pass and no backup is made in these tests.
        ZvGameDataManager* store = ZvGameDataManager::create(folder.path(), [] { return 0; });
        ZvGameDatas* loaded = ZvGameDatas::createWith(store, catalog);
        // The player is retained before the pool is cleared, since the clear drops the pool's hold
        // on it. The caller owns the result.
        loaded->retain();
        lark::AutoreleasePool::getInstance().clear();
        return loaded;
    }
    // Goes through the disk: the old player writes its data as it is released, and a new one reads
    // it. Pointers taken from the old player, such as its store or status, must be fetched again
    // afterwards.
    ZvGameDatas* reload() {
        datas->release();  // flushes on the way out
        datas = load();
        return datas;
    }
    // The inventory as "id:count" per slot up to the last occupied one.
    std::string slots() const {
        // Empty slots before the last occupied one show as "-", so item 1 four times in slot 3
        // alone gives "- - - 1:4". An empty bag gives an empty text.
        std::string text;
        int last = -1;
        for (int i = 0; i < ZvGameDatas::INVENTORY_SLOTS; ++i) {
            last = datas->getInventorySlot(i).itemId ? i : last;
        }
        for (int i = 0; i <= last; ++i) {
            const auto& slot = datas->getInventorySlot(i);
            text += slot.itemId
                        ? std::to_string(slot.itemId) + ":" + std::to_string(slot.count.getNum())
                        : std::string("-");
            text += i < last ? " " : "";
        }
        return text;
    }
    // Puts one unit in each of the 21 slots and overwrites what was there, so no slot is left for
    // another item.
    void fillBag(int itemId) {
        for (int i = 0; i < ZvGameDatas::INVENTORY_SLOTS; ++i) {
            datas->setInventorySlot(i, itemId, 1);
        }
    }

    TempFolder folder;
    ZvCatalog catalog;
    ZvGameDatas* datas = nullptr;
};

TEST(MyIntTest, HoldsValuesThroughRandomParts) {
    // A fixed seed gives the same parts on each run, so the byte comparison below cannot pass or
    // fail by chance.
    srand48(5);
    // The two extremes are where splitting a number into parts and joining them again could
    // overflow.
    for (int value : {0, 1, -1, 123456, INT_MAX, INT_MIN}) {
        MyInt guarded(value);
        EXPECT_EQ(guarded.getNum(), value);
    }
    EXPECT_EQ(MyInt().getNum(), 0);
    MyInt a(77), b(77);
    EXPECT_NE(std::memcmp(&a, &b, sizeof a), 0);  // the same value, different bytes
}

TEST_F(PlayerDataTest, AFreshStartHasTheDefaults) {
    EXPECT_EQ(datas->getCurLevel().getNum(), 1);
    EXPECT_EQ(datas->getMoney().getNum(), 0);
    EXPECT_EQ(datas->getPlayerName(), "Player");
    EXPECT_FLOAT_EQ(datas->getHandlingRatio(), 50.0f);
    EXPECT_TRUE(datas->getIsMusic() && datas->getIsSound() && datas->getIsVibrate() &&
                datas->getIsEffect());
    EXPECT_EQ(catalog.getStageInfoByID(1)->stageState, -1);  // md.dat was read on demand
}

TEST_F(PlayerDataTest, FlushWritesEveryKeyInOrder) {
    datas->setLaunchCount(2);
    datas->addMoney(150);
    catalog.getStageInfoByID(1)->stageState = 1;
    catalog.getStageInfoByID(1)->stageStars = 3;
    catalog.getStageInfoByID(1)->bestScore = 2450;
    datas->setInventorySlot(3, 1, 4);
    datas->setEquipSlot(1, 11);
    ASSERT_TRUE(datas->FlushGameData());

    std::string printed = datas->getDataManager()->printDocument();
    const char* keys[] = {"launch_count",
                          "is_effect",
                          "is_music",
                          "is_sound",
                          "is_vibrate",
                          "cur_language",
                          "handling_ratio",
                          "last_bonus_time",
                          "player_name",
                          "money",
                          "gems",
                          "exp",
                          "level",
                          "stat_pts",
                          "base_str",
                          "base_accr",
                          "base_ctrl",
                          "tag_stage",
                          "is_tech_aim",
                          "is_tech_props",
                          "net_player_id",
                          "freemode_bestscore",
                          "static_total_exp",
                          "stage_datas",
                          "ivt_items",
                          "eqp_slots",
                          "is_motion_effects"};
    // Each key has to be found further on than the one before it, which proves the order and not
    // just the presence. The brackets make the names whole, so "<exp>" is not found inside
    // "<static_total_exp>".
    size_t at = 0;
    for (const char* key : keys) {
        size_t found = printed.find(std::string("<") + key + ">");
        ASSERT_NE(found, std::string::npos) << key;
        EXPECT_GT(found, at) << key;
        at = found;
    }
    ZvGameDataManager* store = datas->getDataManager();
    // Each stage is saved as its id, state, stars and best score. Stages 2 and 3 were not touched
    // and keep state -1.
    EXPECT_EQ(store->getStringForKey("stage_datas", ""), "1,1,3,2450;2,-1,0,0;3,-1,0,0");
    EXPECT_EQ(store->getStringForKey("eqp_slots", ""), "0;11");
    std::string items = store->getStringForKey("ivt_items", "");
    // Each slot is saved as its index, item id and count, empty ones included. Four records of six
    // characters make up the first 24, and the last record belongs to slot 20.
    EXPECT_EQ(items.substr(0, 24), "0,0,0;1,0,0;2,0,0;3,1,4;");
    EXPECT_EQ(items.substr(items.size() - 6), "20,0,0");

    reload();
    EXPECT_EQ(datas->getLaunchCount(), 2);
    EXPECT_EQ(datas->getMoney().getNum(), 150);
    EXPECT_EQ(catalog.getStageInfoByID(1)->bestScore, 2450);
    EXPECT_EQ(slots(), "- - - 1:4");
    EXPECT_EQ(datas->getEquipSlot(1), 11);
}

TEST_F(PlayerDataTest, TheMotionSettingIsOnInOlderSavesAndKeepsWhatThePlayerChose) {
    // An older save: some keys, written before this one existed.
    TempFolder older;
    // This store and the player below are not retained. The pool holds them until reload clears
    // it, and the folder they use lasts until the end of the test.
    ZvGameDataManager* store = ZvGameDataManager::create(older.path(), [] { return 0; });
    store->setIntegerForKey("launch_count", 4);
    store->setBoolForKey("is_vibrate", false);
    ASSERT_TRUE(store->saveDataFile());
    ZvGameDatas* oldPlayer =
        ZvGameDatas::createWith(ZvGameDataManager::create(older.path(), [] { return 0; }), catalog);
    // Shows that the save was really read, so the motion setting below comes from a missing key
    // and not from a fresh start.
    EXPECT_EQ(oldPlayer->getLaunchCount(), 4) << "not the older save";
    EXPECT_FALSE(oldPlayer->getIsVibrate());
    EXPECT_TRUE(oldPlayer->getIsMotionEffects());

    datas->setIsMotionEffects(false);
    // The choice has to travel through the file, which shows that a saved false wins over the
    // default of true.
    reload();
    EXPECT_FALSE(datas->getIsMotionEffects());
    const std::string printed = datas->getDataManager()->printDocument();
    EXPECT_GT(printed.find("<is_motion_effects>"), printed.find("<eqp_slots>"))
        << "the newest key comes after every older one";
}

TEST_F(PlayerDataTest, LoadingSkipsBadRecords) {
    ZvGameDataManager* store = datas->getDataManager();
    // Slot 3 takes four of item 12, and slot 21 lies outside the bag and is passed over. The piece
    // "x" ends the reading, so the good record for slot 4 is not placed either.
    store->setStringForKey("ivt_items", "3,12,4;21,5,5;x;4,1,1");
    // Stage 9 is not in the catalog and is passed over, stage 2 is read, and "x" stops the list
    // before stage 3.
    store->setStringForKey("stage_datas", "9,1,1,1;2,0,2,300;x;3,1,1,1");
    datas->loadInventoryData();
    datas->loadStagesData();
    EXPECT_EQ(slots(), "- - - 12:4");
    EXPECT_EQ(catalog.getStageInfoByID(2)->stageStars, 2);
    EXPECT_EQ(catalog.getStageInfoByID(3)->stageState, -1);  // after the stop piece

    store->setStringForKey("ivt_items", "0,7,0;1,-2,3");
    // Slot 3 still holds the item from the first load, so it is emptied by hand. Whatever the bag
    // then shows comes from the two bad records, one with a count of 0 and one with a negative id.
    datas->setInventorySlot(3, 0, 0);
    datas->loadInventoryData();
    EXPECT_EQ(slots(), "");
}

// The inventory spends no point past 99, and the free points at the top level after a reset
// are 3 × 89: a save never holds more, and reading it keeps the page and the data agreeing.
TEST_F(PlayerDataTest, SavedAttributesAndPointsStopWherePlayCanTakeThem) {
    struct Case {
        const char* saved;
        int base;
        int points;
    };
    // The values lie on both sides of the two limits. An attribute of 100 becomes 99, while 100
    // free points are kept; 267 points are still kept, and 268 become 267.
    for (const Case& c : {Case{"98", 98, 98}, Case{"99", 99, 99}, Case{"100", 99, 100},
                          Case{"267", 99, 267}, Case{"268", 99, 267}}) {
        SCOPED_TRACE(c.saved);
        ZvGameDataManager* store = datas->getDataManager();
        for (const char* key : {"base_str", "base_accr", "base_ctrl"}) {
            store->setStringForKey(key, c.saved);
        }
        store->setStringForKey("stat_pts", c.saved);
        // Reads the fields again from the store. Without this call the player would keep the
        // values of the case before.
        datas->UpdateGameData();
        EXPECT_EQ(datas->getBaseStr().getNum(), c.base);
        EXPECT_EQ(datas->getBaseAccr().getNum(), c.base);
        EXPECT_EQ(datas->getBaseCtrl().getNum(), c.base);
        EXPECT_EQ(datas->getStatusPts().getNum(), c.points);
    }
}

TEST_F(PlayerDataTest, AHandEditedNameIsReadWithoutControlCharacters) {
    struct Case {
        const char* saved;
        const char* read;
    };
    // Nothing left after cleaning reads as a fresh save's name, never as an empty one.
    const Case cases[] = {
        {"\nRo\tbin\n\n", "Robin"},
        {"\n\t\r\x7f\xc2\x85", "Player"},
        {"", "Player"},
    };
    for (const Case& c : cases) {
        // The raw text goes straight into the store, so the cleaning is tested where a name is
        // read and not where one is set.
        datas->getDataManager()->setStringForKey("player_name", c.saved);
        datas->UpdateGameData();
        EXPECT_EQ(datas->getPlayerName(), c.read) << c.read;
    }
}

TEST_F(PlayerDataTest, SavedNumbersBeyondTheirRangesAreClampedAsTheyAreRead) {
    ZvGameDataManager* store = datas->getDataManager();
    for (const char* key : {"level", "exp", "stat_pts", "base_str", "launch_count"}) {
        store->setStringForKey(key, "2147483647");
    }
    store->setStringForKey("money", "99999999999");
    store->setStringForKey("gems", "-5");
    store->setStringForKey("handling_ratio", "1e300");
    store->setStringForKey("last_bonus_time", "-1e300");
    // A name of a million letters is cut to the longest length allowed.
    store->setStringForKey("player_name", std::string(1 << 20, 'n'));
    // The state stops at 1, the negative stars at 0 and the score at MAX_AMOUNT, each on its own,
    // so the record is corrected rather than dropped.
    store->setStringForKey("stage_datas", "2,2147483647,-9,99999999999");
    store->setStringForKey("ivt_items", "0,12,2147483647");
    // Item 10 is worn in the first slot, so its oversized effects take part in the status checked
    // below.
    store->setStringForKey("eqp_slots", "10;0");
    std::string waiting;
    // Far more deliveries than may wait; the list is cut at MAX_PENDING.
    for (int i = 0; i < 1000; ++i) {
        waiting += "12,2147483647;";
    }
    store->setStringForKey("pending_items", waiting);
    // The new effects must be in the catalog before UpdateGameData, which works out the status
    // from the worn item.
    catalog.loadPropsItemInfos(
        R"(<items><item_info><item_id>10</item_id><type>1</type><sub_t>0</sub_t>)"
        R"(<effect>att,2147483647|att,2147483647|arr,-2147483648</effect></item_info>)"
        R"(<item_info><item_id>12</item_id></item_info></items>)");
    datas->UpdateGameData();

    EXPECT_EQ(datas->getCurLevel().getNum(), ZvGameDatas::MAX_LEVEL);
    EXPECT_EQ(datas->getExp().getNum(), ZvGameDatas::MAX_AMOUNT);
    EXPECT_EQ(datas->getBaseStr().getNum(), ZvGameDatas::MAX_ATTRIBUTE);
    EXPECT_EQ(datas->getLaunchCount(), ZvGameDatas::MAX_AMOUNT);
    EXPECT_EQ(datas->getMoney().getNum(), INT_MAX);
    EXPECT_EQ(datas->getGems().getNum(), 0);
    EXPECT_FLOAT_EQ(datas->getHandlingRatio(), 100.0f);
    EXPECT_EQ(datas->getLastBonusTime(), 0);
    EXPECT_EQ(datas->getPlayerName().size(), ZvGameUtils::MAX_NAME_LENGTH);
    const ZvStageInfo* stage = catalog.getStageInfoByID(2);
    EXPECT_EQ(stage->stageState, 1);
    EXPECT_EQ(stage->stageStars, 0);
    EXPECT_EQ(stage->bestScore, ZvGameDatas::MAX_AMOUNT);
    EXPECT_EQ(slots(), "12:" + std::to_string(ZvGameDatas::MAX_ITEM_COUNT));
    EXPECT_EQ(datas->getPendingDeliveryCount(), ZvGameDatas::MAX_PENDING);
    // Hit points follow the top level; two effects of a million each stay a bounded sum.
    const ZvPlayerStatusInfo* status = datas->getPlayerStatus();
    EXPECT_EQ(status->hpVal.getNum(), 10 * ZvGameDatas::MAX_LEVEL + 100);
    EXPECT_EQ(status->attAdd.getNum(), ZvCatalogParser::MAX_NUMBER);
    EXPECT_EQ(status->strVal.getNum(), ZvCatalogParser::MAX_NUMBER + ZvGameDatas::MAX_ATTRIBUTE);
    // An arrow bonus as low as an int can go still leaves the basic 50.
    EXPECT_EQ(status->maxArrowNum.getNum(), 50);
}

TEST_F(PlayerDataTest, MoneyNeverGoesBelowZeroNorWrapsAround) {
    datas->addMoney(200);
    datas->addMoney(-500);
    EXPECT_EQ(datas->getMoney().getNum(), 0);
    // The balance is 10 below INT_MAX, so adding 100 would pass the top of the range. It stops
    // there instead of turning negative.
    datas->addMoney(INT_MAX - 10);
    datas->addMoney(100);
    EXPECT_EQ(datas->getMoney().getNum(), INT_MAX);
    // Id 0 needs no slot and the call reports success, while the balance stays at its limit.
    EXPECT_TRUE(datas->addToInventory(ZvPropsItemGroup(0, 5)));
    EXPECT_EQ(datas->getMoney().getNum(), INT_MAX);
}

// The new amount takes the first slot that holds the item or is empty, and a count pushed out
// moves on to the next such slot. Adding 4 to "1:2 2:1 1:3" puts 4 in slot 0, moves the 2 to slot
// 2 and the 3 to the empty slot 3, giving "1:4 2:1 1:2 1:3".
TEST_F(PlayerDataTest, NewAmountsBecomeTheFirstStack) {
    struct Case {
        std::vector<std::pair<int, int>> before;  // slot contents from slot 0
        int item, count;
        std::string after;
    };
    std::vector<Case> cases = {
        {{{1, 2}}, 1, 5, "1:5 1:2"},
        {{{2, 1}}, 1, 5, "2:1 1:5"},
        {{{1, 2}, {2, 1}, {1, 3}}, 1, 4, "1:4 2:1 1:2 1:3"},
        {{{0, 0}, {1, 1}}, 1, 2, "1:2 1:1"},  // the walk ends at the first empty slot
        {{}, 2, 1, "2:1"},
    };
    for (const Case& c : cases) {
        // The cases share one player, so the whole bag is emptied before each of them.
        for (int i = 0; i < ZvGameDatas::INVENTORY_SLOTS; ++i) {
            datas->setInventorySlot(i, 0, 0);
        }
        for (size_t i = 0; i < c.before.size(); ++i) {
            datas->setInventorySlot(static_cast<int>(i), c.before[i].first, c.before[i].second);
        }
        EXPECT_TRUE(datas->addToInventory(ZvPropsItemGroup(c.item, c.count)));
        EXPECT_EQ(slots(), c.after);
    }
}

TEST_F(PlayerDataTest, InventoryEdges) {
    EXPECT_FALSE(datas->addToInventory(ZvPropsItemGroup(999, 1)));  // not in the catalog
    EXPECT_TRUE(datas->addToInventory(ZvPropsItemGroup(1, 0)));     // nothing to place
    EXPECT_EQ(slots(), "");
    fillBag(2);
    EXPECT_FALSE(datas->inventoryHasSpace(ZvPropsItemGroup(1, 1)));
    // Id 0 fits even in a full bag, since it takes no slot.
    EXPECT_TRUE(datas->inventoryHasSpace(ZvPropsItemGroup(0, 1)));
    EXPECT_FALSE(datas->addToInventory(ZvPropsItemGroup(1, 1)));
    EXPECT_EQ(datas->getStorageNum(2), 21);

    // Three single units are taken from slots 20, 19 and 18, so slot 17 is the last one still
    // filled.
    datas->removeFromInventory(2, 3);  // from the last slot down
    EXPECT_EQ(datas->getInventorySlot(20).itemId, 0);
    EXPECT_EQ(datas->getInventorySlot(18).itemId, 0);
    EXPECT_EQ(datas->getInventorySlot(17).itemId, 2);
    // Slot 20 is empty by now, so the swap leaves slot 0 empty.
    datas->swapSlotItem(0, 20);
    EXPECT_EQ(datas->getInventorySlot(0).itemId, 0);
    datas->swapSlotItem(0, 21);  // ignored
    EXPECT_EQ(datas->getInventorySlot(0).itemId, 0);
}

TEST_F(PlayerDataTest, StorageCountsSlotsAndWornItems) {
    datas->setInventorySlot(0, 10, 2);
    datas->setInventorySlot(5, 10, 3);
    datas->setEquipSlot(0, 10);
    // Two and three in the bag and one worn make six.
    EXPECT_EQ(datas->getStorageNum(10), 6);
    EXPECT_TRUE(datas->checkInventoryForItem(10, 5));
    EXPECT_FALSE(datas->checkInventoryForItem(10, 6));  // worn units do not count here
    // The bag holds nothing under id 0, yet the check passes for any item that asks for none.
    EXPECT_TRUE(datas->checkInventoryForItem(0, 1000));
}

// One unit leaves the stack of three and is worn, and the ring it replaces goes to the first empty
// slot, which turns "10:3" into "10:2 13:1".
TEST_F(PlayerDataTest, EquippingSwapsTheWornItemBackIntoTheBag) {
    datas->setInventorySlot(0, 10, 3);
    datas->setEquipSlot(0, 13);
    EXPECT_TRUE(datas->equipTagSlotItem(0));
    EXPECT_EQ(datas->getEquipSlot(0), 10);
    EXPECT_EQ(slots(), "10:2 13:1");
    EXPECT_FALSE(datas->equipTagSlotItem(21));
    datas->setInventorySlot(2, 14, 1);
    // A true result does not prove that something was put on: an item for a slot that does not
    // exist stays in the bag.
    EXPECT_TRUE(datas->equipTagSlotItem(2));  // no slot 5: nothing changes
    EXPECT_EQ(datas->getInventorySlot(2).itemId, 14);
}

TEST_F(PlayerDataTest, EquippingWithAFullBagNeverLosesTheWornItem) {
    fillBag(1);
    datas->setInventorySlot(4, 10, 2);
    datas->setEquipSlot(0, 13);
    // Taking one of two units would not free slot 4, so the worn ring would have nowhere to go.
    // The exchange is left undone, although the call still returns true.
    EXPECT_TRUE(datas->equipTagSlotItem(4));
    EXPECT_EQ(datas->getEquipSlot(0), 13);
    EXPECT_EQ(datas->getStorageNum(13), 1);
    EXPECT_EQ(datas->getStorageNum(10), 2);
    // With a single unit the slot it leaves makes room for the worn one.
    datas->setInventorySlot(4, 10, 1);
    EXPECT_TRUE(datas->equipTagSlotItem(4));
    EXPECT_EQ(datas->getEquipSlot(0), 10);
    EXPECT_EQ(datas->getInventorySlot(4).itemId, 13);
}

TEST_F(PlayerDataTest, UnequippingNeedsRoom) {
    datas->setEquipSlot(1, 11);
    fillBag(1);
    // A full bag refuses the item, and it has to stay worn, since taking it off first would lose
    // it.
    EXPECT_FALSE(datas->removeTagSlotEquip(1));
    EXPECT_EQ(datas->getEquipSlot(1), 11);
    datas->setInventorySlot(7, 0, 0);
    EXPECT_TRUE(datas->removeTagSlotEquip(1));
    EXPECT_EQ(datas->getEquipSlot(1), 0);
    EXPECT_EQ(datas->getInventorySlot(7).itemId, 11);
    // There are two equipment slots, 0 and 1, so index 2 is refused.
    EXPECT_FALSE(datas->removeTagSlotEquip(2));
}

TEST_F(PlayerDataTest, AWornIdTheCatalogDoesNotKnowGivesWay) {
    // As a save from a build with another catalog leaves it.
    datas->setEquipSlot(0, 999);
    datas->setInventorySlot(0, 10, 1);
    EXPECT_TRUE(datas->equipTagSlotItem(0));
    EXPECT_EQ(datas->getEquipSlot(0), 10) << "the known item takes the slot";
    EXPECT_EQ(slots(), "") << "the unknown id is not put in the bag";

    datas->setEquipSlot(1, 998);
    // An unknown id needs no room in the bag: the slot is cleared and the id is dropped, and the
    // call succeeds.
    EXPECT_TRUE(datas->removeTagSlotEquip(1));
    EXPECT_EQ(datas->getEquipSlot(1), 0);
    EXPECT_EQ(slots(), "");
}

TEST_F(PlayerDataTest, SlotsOutsideTheBagReadEmptyAndIgnoreWrites) {
    for (int bad : {-1, ZvGameDatas::INVENTORY_SLOTS, 1000}) {
        EXPECT_EQ(datas->getInventorySlot(bad).itemId, 0) << bad;
        EXPECT_EQ(datas->getInventorySlot(bad).count.getNum(), 0) << bad;
    }
    for (int bad : {-1, ZvGameDatas::EQUIP_SLOTS}) {
        datas->setEquipSlot(bad, 10);
        EXPECT_EQ(datas->getEquipSlot(bad), 0) << bad;
    }
    // Also shows that the ignored writes did not land in one of the real slots.
    EXPECT_EQ(datas->getEquipSlot(0), 0);
    EXPECT_EQ(datas->getEquipSlot(1), 0);
}

TEST_F(PlayerDataTest, StatusFollowsLevelAttributesAndEquipment) {
    datas->setCurLevel(MyInt(3));
    datas->setBaseStr(MyInt(4));
    datas->updateCurPlayerStatus();
    // The pointer is taken once and read after each later update, so the status has to be
    // recalculated in place and not replaced by a new object.
    ZvPlayerStatusInfo* status = datas->getPlayerStatus();
    // Hit points are ten for each level plus 100, so level 3 gives 130.
    EXPECT_EQ(status->hpVal.getNum(), 130);
    EXPECT_EQ(status->arrowNum.getNum(), 50);
    EXPECT_EQ(status->maxArrowNum.getNum(), 50);
    EXPECT_EQ(status->strVal.getNum(), 4);
    EXPECT_FALSE(status->doubleShot);

    datas->setEquipSlot(0, 10);
    datas->updateCurPlayerStatus();
    EXPECT_EQ(status->maxArrowNum.getNum(), 60);
    // Strength adds the attribute of 4 and the bow's attack of 5.
    EXPECT_EQ(status->strVal.getNum(), 9);
    EXPECT_EQ(status->attAdd.getNum(), 5);

    // Poison: the longest duration, the summed damage; arrows below 50 give 50.
    datas->setEquipSlot(0, 12);
    datas->setEquipSlot(1, 11);
    datas->updateCurPlayerStatus();
    // Item 12 poisons for 5 with damage 4 and item 11 for 3 with damage 10, which gives a time of
    // 5 and a damage of 14.
    EXPECT_EQ(status->psnTime, 5);
    EXPECT_EQ(status->psnDamage, 14);
    EXPECT_EQ(status->frzTime, 2);
    EXPECT_EQ(status->frzValue, 7);
    EXPECT_EQ(status->maxArrowNum.getNum(), 50);

    // Changing the worn items must also remove the effects of the earlier ones, so each update
    // starts again from the level and the attributes.
    datas->setEquipSlot(0, 13);
    datas->setEquipSlot(1, 999);  // unknown ids add nothing
    datas->updateCurPlayerStatus();
    EXPECT_TRUE(status->doubleShot);
    EXPECT_EQ(status->accrVal.getNum(), 2);
    EXPECT_EQ(status->ctrlVal.getNum(), 4);
}

// The experience needed for the next level is 20 times the square of the level plus 100, so level
// 10 needs 2100.
TEST_F(PlayerDataTest, ExperienceRaisesOneLevelPerCall) {
    EXPECT_EQ(ZvGameShared::getLevelUpExp(1), 120);
    EXPECT_EQ(ZvGameShared::getLevelUpExp(2), 180);
    EXPECT_EQ(ZvGameShared::getLevelUpExp(10), 2100);
    EXPECT_EQ(ZvGameShared::getLevelUpExp(89), 20 * 7921 + 100);

    // Level 1 needs 120, but 500 points raise only one level and the remaining 380 are not carried
    // over. The lifetime total still counts all 500.
    ZvGameShared::addExpTo(*datas, 500);
    EXPECT_EQ(datas->getCurLevel().getNum(), 2);
    EXPECT_EQ(datas->getExp().getNum(), 0);
    EXPECT_EQ(datas->getStatusPts().getNum(), 3);
    EXPECT_EQ(datas->getStaticTotalExp().getNum(), 500);
    EXPECT_EQ(datas->getPlayerStatus()->hpVal.getNum(), 120);

    ZvGameShared::addExpTo(*datas, 100);
    // A negative amount is ignored, both in the current experience and in the lifetime total.
    ZvGameShared::addExpTo(*datas, -5);
    EXPECT_EQ(datas->getExp().getNum(), 100);
    EXPECT_EQ(datas->getStaticTotalExp().getNum(), 600);

    // Level 90 is the top: experience gained there changes neither the level nor the lifetime
    // total.
    datas->setCurLevel(MyInt(90));
    ZvGameShared::addExpTo(*datas, 10);
    EXPECT_EQ(datas->getStaticTotalExp().getNum(), 600);
    EXPECT_EQ(datas->getCurLevel().getNum(), 90);
}

TEST_F(PlayerDataTest, ResettingStatusPointsSaves) {
    datas->setCurLevel(MyInt(4));
    datas->setBaseStr(MyInt(9));
    ZvGameShared::resetStatusPtsOf(*datas);
    // Three points for each level above the first make 9 at level 4. The attributes go back to 3,
    // not to 0, whatever had been spent on them.
    EXPECT_EQ(datas->getStatusPts().getNum(), 9);
    EXPECT_EQ(datas->getBaseStr().getNum(), 3);
    EXPECT_EQ(datas->getBaseCtrl().getNum(), 3);
    // The player has not been released or flushed yet, so the reset itself must have written the
    // file.
    EXPECT_TRUE(folder.has("gdt.xml"));
}

TEST_F(PlayerDataTest, AnItemWaitingForRoomSurvivesARestartAndArrivesWhenThereIsSpace) {
    fillBag(1);
    datas->addPendingDelivery(ZvPropsItemGroup(2, 4));
    // The delivery fails without losing the item, which goes on waiting and is saved with the
    // player.
    EXPECT_EQ(datas->deliverPendingItems(), 0);  // still no room
    reload();
    ASSERT_EQ(datas->getPendingDeliveryCount(), 1u);
    // A waiting item is not counted as owned until it has reached a slot.
    EXPECT_EQ(datas->getStorageNum(2), 0);
    datas->setInventorySlot(5, 0, 0);
    EXPECT_EQ(datas->deliverPendingItems(), 1);
    EXPECT_EQ(datas->getStorageNum(2), 4);
    EXPECT_EQ(datas->getPendingDeliveryCount(), 0u);
    // The second restart shows that the delivered item has left the saved list too; if it were
    // still there, it would arrive again.
    reload();
    EXPECT_EQ(datas->getPendingDeliveryCount(), 0u);  // delivered once, not again
    EXPECT_EQ(datas->getStorageNum(2), 4);
}

}  // namespace
