// The menus over the game's own assets and catalog with a fresh player in a temporary save
// folder, on the headless device: what the player sees is real, nothing leaves the machine.
#pragma once

#include <filesystem>
#include <string>

#include "data/StringTable.h"
#include "data/ZvGameShared.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/SpriteFrameCache.h"
#include "save/ZvGameDatas.h"
#include "tests/ui/UiFixture.h"

namespace meadow::testing {

class MenuFixture : public UiFixture {
  protected:
    MenuFixture() {
        namespace fs = std::filesystem;
        saveDir = fs::temp_directory_path() / ("meadow-menus-" + std::to_string(::getpid()) + "-" +
                                               std::to_string(counter()++));
        fs::create_directories(saveDir);
        lark::FileUtils* files = lark::FileUtils::getInstance();
        files->setAssetsRoot(MEADOW_ASSETS_DIR);
        files->setSearchPaths({"scene_imgs", "scenes"});
        files->setWritablePath(saveDir.string() + "/");
        // Read again: an earlier test in the same process may have read other folders' tables.
        StringTable::getInstance()->reloadRsFiles();
        ZvGameDatas::destroyInstance();
        loadCatalog();
        for (ZvStageInfo* stage : ZvGameShared::getInstance()->getStageList()) {
            stage->stageState = -1;
            stage->stageStars = 0;
            stage->bestScore = 0;
        }
        datas()->setMoney(MyInt(0));
        for (const char* sheet :
             {"tpCommon.plist", "tpMainScene.plist", "tpSelectScene.plist", "tpLanEn.plist"}) {
            lark::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        }
    }
    ~MenuFixture() override {
        ZvGameDatas::destroyInstance();
        std::error_code ignored;
        std::filesystem::remove_all(saveDir, ignored);
    }

    static ZvGameDatas* datas() { return ZvGameDatas::getInstance(); }
    static ZvGameShared* shared() { return ZvGameShared::getInstance(); }

    /// The world position of a node's centre, where a finger taps it.
    static lark::Vec2 centreOf(const lark::Node* node) {
        const lark::Size& size = node->getContentSize();
        return node->convertToWorldSpace(lark::Vec2(size.width / 2, size.height / 2));
    }

    std::filesystem::path saveDir;

  private:
    static int& counter() {
        static int value = 0;
        return value;
    }
    // Read again for every test: other tests in the same process may fill the shared catalog
    // with their own fixtures.
    static void loadCatalog() {
        ZvGameShared::loadGameDatas();
        ZvGameShared::getInstance()->loadStageFile();
    }
};

}  // namespace meadow::testing
