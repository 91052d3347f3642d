/*
 * Checks the shared game object: the static formulas that map field positions to depth, scale and
 * drawing order, then the services reached through its single instance. Those services price items
 * from the loaded table, choose picture names by language, and load or drop atlases and particle
 * files. Since the instance outlives each test, the data a test needs is loaded by that test.
 */
#include "data/ZvGameShared.h"

#include <gtest/gtest.h>

#include "engine/platform/FileUtils.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {

TEST(FieldMapping, DepthScaleAndDrawingOrder) {
    EXPECT_FLOAT_EQ(ZvGameShared::getZbyY(100), 300);
    EXPECT_FLOAT_EQ(ZvGameShared::getYbyZ(300), 100);
    EXPECT_FLOAT_EQ(ZvGameShared::getXZbyXY({5, 10}).y, 30);
    EXPECT_FLOAT_EQ(ZvGameShared::getViewScale(0), 1.0f);
    EXPECT_FLOAT_EQ(ZvGameShared::getViewScale(3408), 0.0001f);
    EXPECT_FLOAT_EQ(ZvGameShared::getViewScale(5000), 0.0001f);
    // The scale is the square of a line falling from 1 at depth 0 to 0.01 at 3408. Halfway, at
    // 1704, the line is at 0.505 and the result about 0.255; beyond 3408 it stays at 0.0001.
    float half = 0.99f * 0.5f + 0.01f;
    EXPECT_FLOAT_EQ(ZvGameShared::getViewScale(1704), half * half);
    EXPECT_EQ(ZvGameShared::getSceneFgZ(0), 3509);
    EXPECT_EQ(ZvGameShared::getSceneFgZ(1000), 2509);
    // From 0 upwards the order is z + 10, capped at 99. Negative depths give z + 5 but at least 1,
    // so -3 gives 2 and -50 gives 1.
    struct {
        int z, expected;
    } backgrounds[] = {{0, 10}, {50, 60}, {89, 99}, {500, 99}, {-1, 4}, {-3, 2}, {-50, 1}};
    for (const auto& c : backgrounds) {
        EXPECT_EQ(ZvGameShared::getSceneBgZ(c.z), c.expected) << c.z;
    }
}

TEST(SharedServices, SellPricesAndLanguagePictures) {
    ZvGameShared* shared = ZvGameShared::getInstance();
    shared->loadPropsItemInfos(R"(<i>
      <item_info><item_id>1</item_id><sell_p>3</sell_p></item_info>
      <item_info><item_id>2</item_id><sell_p>10</sell_p></item_info>
      <item_info><item_id>3</item_id><sell_p>0</sell_p></item_info>
    </i>)");
    // A small price still sells for at least 1, whereas a price of 0 and an unknown id both give
    // 0.
    EXPECT_EQ(shared->getItemSellPrice(1), 1);
    EXPECT_EQ(shared->getItemSellPrice(2), 2);
    EXPECT_EQ(shared->getItemSellPrice(3), 0);
    EXPECT_EQ(shared->getItemSellPrice(99), 0);
    EXPECT_EQ(ZvGameShared::getResNameML("bg", LANGUAGE_JAPANESE), "bg.png")
        << "Japanese shows the English pictures";
    EXPECT_EQ(ZvGameShared::getResNameML("bg", LANGUAGE_CHINESE), "bg_cn.png");
    EXPECT_EQ(ZvGameShared::getResNameML("bg", LANGUAGE_ENGLISH), "bg.png");
}

TEST(SharedServices, AtlasesLoadOnceAndParticlesCache) {
    lark::FileUtils::getInstance()->setAssetsRoot(MEADOW_ASSETS_DIR);
    ZvGameShared* shared = ZvGameShared::getInstance();
    lark::SpriteFrameCache* frames = lark::SpriteFrameCache::getInstance();
    shared->addMapResFile("en_raider.plist");
    // Adding the same atlas twice is not counted: the single removal below unloads it from both
    // the shared object and the frame cache.
    shared->addMapResFile("en_raider.plist");
    EXPECT_TRUE(shared->isMapResFileLoaded("en_raider.plist"));
    EXPECT_TRUE(frames->isSpriteFramesWithFileLoaded("en_raider.plist"));
    shared->removeMapResFile("en_raider.plist");
    EXPECT_FALSE(shared->isMapResFileLoaded("en_raider.plist"));
    EXPECT_FALSE(frames->isSpriteFramesWithFileLoaded("en_raider.plist"));

    EXPECT_TRUE(shared->getLoadedParticle("no_such_particle.plist").empty());
    const lark::ValueMap& texts = shared->getLoadedParticle("Rc.plist");
    EXPECT_FALSE(texts.empty());
    // Comparing addresses shows that the second call returns the very same map, which equal
    // contents alone would not prove.
    EXPECT_EQ(&shared->getLoadedParticle("Rc.plist"), &texts);  // cached, not read again
    shared->clearParticleRes();
}

}  // namespace
