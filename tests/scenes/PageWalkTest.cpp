// Going from page to page as a player does: every overlay opened and closed, then every other
// page and dialog opened, with no picture missing on any of them. Pages load and unload their
// own sheets, which carry copies of the common frames, so one page's closing must not take a
// frame another page needs.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/SceneManager.h"
#include "engine/base/MissingAssets.h"
#include "scenes/ZvMainScene.h"
#include "scenes/ZvSceneSelector.h"
#include "tests/scenes/MenuWalkFixture.h"

namespace {

struct Page {
    const char* name;
    std::function<void(ZvMainScene*)> open;
};

class PageWalkTest : public meadow::testing::MenuWalkFixture {
  protected:
    std::vector<Page> menuPages() const {
        return {
            {"settings", [](ZvMainScene* m) { m->btnSettingClick(nullptr); }},
            {"inventory", [](ZvMainScene* m) { m->btnInventoryClick(nullptr); }},
            {"store", [](ZvMainScene* m) { m->btnShopClick(nullptr); }},
            {"leaderboard", [](ZvMainScene* m) { m->btnLeaderBoardClick(nullptr); }},
            {"quit question", [](ZvMainScene* m) { m->backKeyPressed(); }},
        };
    }
};

TEST_F(PageWalkTest, AfterAnyPageClosesEveryOtherPageFindsAllItsFrames) {
    for (const Page& first : menuPages()) {
        SCOPED_TRACE(std::string("first opened and closed: ") + first.name);
        ZvMainScene* menu = openMenu();
        ASSERT_NE(menu, nullptr);
        first.open(menu);
        settleAndClose();
        lark::MissingAssets::getInstance().clear();
        for (const Page& next : menuPages()) {
            next.open(menu);
            runSeconds(0.3f);
            EXPECT_EQ(lark::MissingAssets::getInstance().getNames(), std::vector<std::string>())
                << next.name << " lacks pictures";
            lark::MissingAssets::getInstance().clear();
            settleAndClose();
        }
    }
}

TEST_F(PageWalkTest, TheStageSelectorKeepsItsFramesWhenItsPagesClose) {
    openMenu();
    SceneManager::getInstance()->gotoScene(ZvSceneSelector::createSceneSelector(nullptr));
    step();
    auto* selector = dynamic_cast<ZvSceneSelector*>(SceneManager::getInstance()->getCurrentScene());
    ASSERT_NE(selector, nullptr);
    const std::vector<Page> pages = {
        {"inventory", [selector](ZvMainScene*) { selector->menuInventoryBtnCallback(nullptr); }},
        {"store", [selector](ZvMainScene*) { selector->menuStoreBtnCallback(nullptr); }},
        {"name dialog", [selector](ZvMainScene*) { selector->menuChangeNameBtnCallback(nullptr); }},
    };
    for (int round = 0; round < 2; ++round) {
        for (const Page& page : pages) {
            lark::MissingAssets::getInstance().clear();
            page.open(nullptr);
            runSeconds(0.3f);
            EXPECT_EQ(lark::MissingAssets::getInstance().getNames(), std::vector<std::string>())
                << page.name << " in round " << round;
            settleAndClose();
        }
    }
    // The selector's own panel frames are still there for the next time it builds.
    for (const char* frame : {"cm_dlgbg01.png", "cm_ribbon_bg.png", "cm_btn_close.png"}) {
        EXPECT_NE(lark::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame), nullptr)
            << frame;
    }
}

}  // namespace
