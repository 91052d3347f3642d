// Going from page to page as a player does: every overlay opened and closed, then every other
// page and dialog opened, with no picture missing on any of them. Pages load and unload their
// own sheets, which carry copies of the common frames, so one page's closing must not take a
// frame another page needs.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/SceneManager.h"
#include "data/ZvGameShared.h"
#include "engine/base/MissingAssets.h"
#include "engine/net/HttpClient.h"
#include "net/GameNetHelper.h"
#include "net/ZvNetwork.h"
#include "scenes/ZvMainScene.h"
#include "scenes/ZvSceneSelector.h"
#include "tests/net/FakeHttpServer.h"
#include "tests/net/MainThreadQueue.h"
#include "tests/scenes/MenuFixture.h"
#include "ui/ZvAlertDlg.h"

namespace {

using meadow::testing::FakeHttpServer;

struct Page {
    const char* name;
    std::function<void(ZvMainScene*)> open;
};

class PageWalkTest : public meadow::testing::MenuFixture {
  protected:
    PageWalkTest() {
        lark::HttpClient::getInstance()->setDeliverer(nullptr);  // the director's queue
        // The service answers nothing useful: the leaderboard shows its empty list.
        server.setReply({500, "", 0, false});
        shared()->getNetHelper().setServiceUrl(server.baseUrl() + "Game/");
        datas()->setPlayerName("Robin");
    }
    ~PageWalkTest() override {
        ZvNetwork::cancelRequestByTag(GameNetHelper::REQUEST_TAG);
        shared()->getNetHelper().setServiceUrl(MEADOW_LEADERBOARD_URL);
    }

    ZvMainScene* openMenu() {
        SceneManager::getInstance()->gotoScene(ZvMainScene::create(nullptr));
        step();
        runSeconds(1.2f);
        return dynamic_cast<ZvMainScene*>(SceneManager::getInstance()->getCurrentScene());
    }
    // Lets the page settle (and the leaderboard hear from the service), then closes the top
    // page with the back key.
    void settleAndClose() {
        auto deadline =
            std::chrono::steady_clock::now() + meadow::testing::MainThreadQueue::WAIT_LIMIT;
        do {
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        } while ((ZvNetwork::pendingCount() > 0 || ZvAlertDlg::getWaittingDlg()) &&
                 std::chrono::steady_clock::now() < deadline);
        runSeconds(0.4f);
        pressBack();
        runSeconds(0.4f);
    }
    std::vector<Page> menuPages() const {
        return {
            {"settings", [](ZvMainScene* m) { m->btnSettingClick(nullptr); }},
            {"inventory", [](ZvMainScene* m) { m->btnInventoryClick(nullptr); }},
            {"store", [](ZvMainScene* m) { m->btnShopClick(nullptr); }},
            {"leaderboard", [](ZvMainScene* m) { m->btnLeaderBoardClick(nullptr); }},
            {"quit question", [](ZvMainScene* m) { m->backKeyPressed(); }},
        };
    }

    FakeHttpServer server;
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
