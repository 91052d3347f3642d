/*
 * Compares the pictures that the texture cache holds at 16 bits with a set worked out from the
 * shipped role models and their sheets. A picture wrongly added to the compact list fails the
 * check just as one left out does.
 */
#include "app/ZvCompactPictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "engine/platform/FileUtils.h"
#include "engine/scene/TextureCache.h"
#include "roles/ZvRoleModelReader.h"
#include "roles/ZvRoleObj.h"

namespace {

namespace fs = std::filesystem;
const std::string kAssets = MEADOW_ASSETS_DIR;

// The pictures of every raider model in the shipped catalog, as their sheets name them.
std::set<std::string> raiderSheetPictures() {
    std::ifstream in(kAssets + "/el.dat");
    std::stringstream xml;
    xml << in.rdbuf();
    ZvRoleModelMap models;
    EXPECT_TRUE(ZvRoleModelReader::loadRoleModels(xml.str(), models));
    std::set<std::string> pictures;
    for (const auto& [id, model] : models) {
        for (const std::string& sheet : ZvRoleObj::modelSheets(model)) {
            const lark::ValueMap atlas =
                lark::FileUtils::getInstance()->getValueMapFromFile(kAssets + "/" + sheet);
            const lark::ValueMap& metadata = atlas.at("metadata").asValueMap();
            pictures.insert(metadata.at("textureFileName").asString());
        }
    }
    // The loader filled the map with models that the caller must release, and the loop above still
    // reads them, so this comes last.
    ZvRoleModelReader::releaseRoleModels(models);
    return pictures;
}

TEST(ZvCompactPictures, ExactlyTheRaiderSheetsAndTheScenerySheetAreHeldAt16Bits) {
    std::set<std::string> expected = raiderSheetPictures();
    // Fails early if the catalog did not load, when the expected set would be nearly empty.
    EXPECT_EQ(expected.size(), 6u) << "six raider models";
    expected.insert("mp_scenery.png");

    lark::TextureCache* cache = lark::TextureCache::getInstance();
    ZvCompactPictures::registerWith(*cache);
    std::set<std::string> compact;
    int pictures = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kAssets)) {
        if (entry.path().extension() == ".png") {
            ++pictures;
            // The cache is asked with the full path although formats are set by file name; the
            // sets are compared by name.
            if (cache->deviceFormatFor(entry.path().string()) == lark::DeviceFormat::Rgba4444) {
                compact.insert(entry.path().filename().string());
            }
        }
    }
    // Other tests share the cache: they see every picture as decoded again.
    for (const std::string& name : ZvCompactPictures::fileNames()) {
        cache->setDeviceFormat(name, lark::DeviceFormat::Rgba8888);
    }
    // Guards against a walk that found few or no pictures.
    EXPECT_GT(pictures, 20);
    EXPECT_EQ(compact, expected) << "the HUD, font, skies, grounds and menus stay 32-bit";
}

}  // namespace
