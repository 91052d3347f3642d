/*
 * Loads the game's tables from fixture files and checks what the lookups return. The fixture
 * installs a file reader, then each load call reads a file and fills its table; stages are kept as
 * a list, while items are kept by id. The tests cover duplicate ids, defaults for absent elements,
 * failed parses and the reference counts of the stored records.
 */
#include "data/ZvCatalog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

// Copies the file byte for byte, whitespace included. A file that cannot be opened gives an empty
// string, which then makes the load assertion in SetUp fail.
std::string fixture(const std::string& name) {
    std::ifstream in(std::string(MEADOW_TEST_FIXTURES) + "/data/" + name);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CatalogTest : public testing::Test {
  protected:
    void SetUp() override {
        // The reader has to be installed before the first load, because the load calls obtain
        // their text through it. A failed ASSERT here keeps the test body from running on
        // half-filled tables.
        catalog.setFileReader(fixture);
        ASSERT_TRUE(catalog.loadStageFile());
        ASSERT_TRUE(catalog.loadFreeModeFile());
        ASSERT_TRUE(catalog.loadPropsItemFile());
        ASSERT_TRUE(catalog.loadStoreItemFile());
        ASSERT_TRUE(catalog.loadRoleDataFile());
    }
    ZvCatalog catalog;
};

TEST_F(CatalogTest, StagesKeepFileOrderAndDuplicates) {
    ASSERT_EQ(catalog.getStageList().size(), 3u);
    ZvStageInfo* first = catalog.getStageInfoByID(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->map_file, "map_meadow.xml");
    EXPECT_EQ(first->stageState, -1);
    ASSERT_EQ(first->enemyGroups.size(), 3u);
    EXPECT_EQ(first->enemyGroups[0], "1,2|2,1");
    EXPECT_EQ(first->enemyGroups[2], "");
    // The second record with id 1 is kept in the list, but lookups find the first.
    EXPECT_EQ(catalog.getStageList().at(2)->stage_id, 1);
    EXPECT_EQ(catalog.getStageList().at(2)->map_file, "map_copy.xml");
    // Asking for the stage after 1 gives the second record, but asking after 2 gives null even
    // though the list holds a third one.
    EXPECT_EQ(catalog.getNextStageInfo(1), catalog.getStageList().at(1));
    EXPECT_EQ(catalog.getNextStageInfo(2), nullptr);
}

TEST_F(CatalogTest, FreeModeReadsOnlyItsContainers) {
    ASSERT_EQ(catalog.getFreeModeStageList().size(), 1u);
    EXPECT_EQ(catalog.getFreeModeStageList().at(0)->stage_id, 100);
    ASSERT_EQ(catalog.getFreeModeGroupList().size(), 2u);
    EXPECT_EQ(catalog.getFreeModeGroupList().at(0)->level, 3);
    EXPECT_EQ(catalog.getFreeModeGroupList().at(0)->enemyList, "4,1|5,1");
    EXPECT_EQ(catalog.getFreeModeGroupList().at(1)->level, 0);
    EXPECT_EQ(catalog.getFreemodeStage(), catalog.getFreeModeStageList().at(0));
}

// Item 301 occurs more than once in the file. The later record wins as a whole entry in the map,
// so only 301 and 12 remain, in contrast to the stage list, which keeps duplicates.
TEST_F(CatalogTest, ItemsLaterIdReplacesEarlierAndDefaultsStay) {
    ZvPropsItemInfo* bow = catalog.getPropsInfo(301);
    ASSERT_NE(bow, nullptr);
    EXPECT_EQ(bow->name, "Yew Bow II");
    EXPECT_EQ(bow->type, 1);
    EXPECT_EQ(bow->group, 1);  // not in the file: the default
    EXPECT_EQ(bow->getItemName(LANGUAGE_CHINESE), bow->name_cn);
    // Japanese has no name of its own here and falls back to the default one.
    EXPECT_EQ(bow->getItemName(LANGUAGE_JAPANESE), "Yew Bow II");
    EXPECT_EQ(bow->getItemInfo(LANGUAGE_ENGLISH), "  Keeps   its blanks & entities ");
    EXPECT_TRUE(catalog.getPropsInfo(12)->couldUseInBattle());
    EXPECT_EQ(catalog.getPropsInfo(999), nullptr);
    EXPECT_EQ(catalog.getPropsItemMap().size(), 2u);
}

TEST_F(CatalogTest, StoreOffersAndRoleData) {
    ZvStoreItemInfo* pack = catalog.getStoreItemInfo(2);
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->price, 0);  // an empty price element
    EXPECT_EQ(pack->category, 2);
    EXPECT_EQ(pack->google_pid, "coins_small");
    EXPECT_EQ(catalog.getStoreItemInfo(77), nullptr);

    ZvRoleDataInfo* raider = catalog.getRoleDataInfo(1);
    ASSERT_NE(raider, nullptr);
    EXPECT_EQ(raider->color, (lark::Color3B{255, 128, 0}));
    EXPECT_FLOAT_EQ(raider->att_speed, 1.25f);
    EXPECT_EQ(raider->max_hp, 40);
    EXPECT_EQ(raider->re_item, "0,1,5,80");
}

TEST_F(CatalogTest, AFileWithoutRootKeepsWhatWasLoaded) {
    // Both failures must leave their tables as SetUp filled them: two items and three stages. The
    // return value tells a failed parse from a valid but empty document.
    EXPECT_FALSE(catalog.loadPropsItemInfos(""));
    EXPECT_FALSE(catalog.loadStageInfos("not xml at all"));
    EXPECT_EQ(catalog.getPropsItemMap().size(), 2u);
    EXPECT_EQ(catalog.getStageList().size(), 3u);
    // A document with a root refills the table, even when it holds no records.
    EXPECT_TRUE(catalog.loadPropsItemInfos("<items/>"));
    EXPECT_TRUE(catalog.getPropsItemMap().empty());
}

TEST_F(CatalogTest, RecordsStayAliveWhileTheCatalogHoldsThem) {
    ZvStageInfo* stage = catalog.getStageList().at(0);
    // Emptying the pool drops the references still pending from creation. A count of 1 then shows
    // that the container itself owns the record, and that the raw pointers handed out by lookups
    // own nothing.
    lark::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(stage->getReferenceCount(), 1u);  // the list's reference only
    EXPECT_EQ(catalog.getStageInfoByID(1), stage);
    EXPECT_EQ(catalog.getPropsInfo(301)->getReferenceCount(), 1u);
}

}  // namespace
