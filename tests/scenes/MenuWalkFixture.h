// The menus walked as a player goes from page to page: the main menu opened afresh, pages
// left to settle, and a leaderboard service that is never reached (the page shows its empty
// list and the network error).
#pragma once

#include <chrono>
#include <thread>

#include "app/SceneManager.h"
#include "engine/net/HttpClient.h"
#include "net/GameNetHelper.h"
#include "net/ZvNetwork.h"
#include "scenes/ZvMainScene.h"
#include "tests/net/MainThreadQueue.h"
#include "tests/scenes/MenuFixture.h"
#include "ui/ZvAlertDlg.h"

namespace meadow::testing {

class MenuWalkFixture : public MenuFixture {
  protected:
    MenuWalkFixture() {
        lark::HttpClient::getInstance()->setDeliverer(nullptr);  // the director's queue
        shared()->getNetHelper().setServiceUrl(NOWHERE_URL);
        datas()->setPlayerName("Robin");
    }
    ~MenuWalkFixture() override {
        ZvNetwork::cancelRequestByTag(GameNetHelper::REQUEST_TAG);
        shared()->getNetHelper().setServiceUrl(MEADOW_LEADERBOARD_URL);
    }

    ZvMainScene* openMenu() {
        SceneManager::getInstance()->gotoScene(ZvMainScene::create(nullptr));
        step();
        runSeconds(1.2f);
        return dynamic_cast<ZvMainScene*>(SceneManager::getInstance()->getCurrentScene());
    }
    /// Runs frames until no request is pending and no waiting box is up, then lets the pages
    /// finish their animations.
    void settle() {
        auto deadline = std::chrono::steady_clock::now() + MainThreadQueue::WAIT_LIMIT;
        do {
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        } while ((ZvNetwork::pendingCount() > 0 || ZvAlertDlg::getWaittingDlg()) &&
                 std::chrono::steady_clock::now() < deadline);
        runSeconds(0.4f);
    }
    /// Settles, then closes the top page with the back key.
    void settleAndClose() {
        settle();
        pressBack();
        runSeconds(0.4f);
    }
};

}  // namespace meadow::testing
