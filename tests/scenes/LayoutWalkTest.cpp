// Every screen and dialog in every language, read from the node tree: no text sticks out of its
// panel or off the screen, none lies under a button, and no picture is missing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/SceneManager.h"
#include "battle/ZvPlayScene.h"
#include "data/StringTable.h"
#include "data/ZvGameShared.h"
#include "data/ZvLanguage.h"
#include "data/ZvPropsItemInfo.h"
#include "engine/base/MissingAssets.h"
#include "engine/scene/Director.h"
#include "engine/text/LabelBMFont.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/ScrollView.h"
#include "net/GameNetHelper.h"
#include "net/ZvLeaderboard.h"
#include "net/ZvNetwork.h"
#include "scenes/StageOverResultInfo.h"
#include "scenes/ZvInventoryScene.h"
#include "scenes/ZvMainScene.h"
#include "scenes/ZvPauseScene.h"
#include "scenes/ZvSceneSelector.h"
#include "scenes/ZvSettingsScene.h"
#include "scenes/ZvStageOverScene.h"
#include "scenes/ZvStoreScene.h"
#include "tests/net/FakeHttpServer.h"
#include "tests/scenes/MenuWalkFixture.h"
#include "tests/support/LayoutCheck.h"
#include "ui/ZvAlertDlg.h"
#include "ui/ZvCtlComboBox.h"
#include "ui/ZvTextInputDlg.h"

namespace {

using meadow::testing::LayoutCheck;

// Any value other than the Chinese and Japanese constants comes out as "English". The result also
// becomes part of the test names, so it must stay plain letters and digits.
const char* languageName(int language) {
    return language == LANGUAGE_CHINESE    ? "Chinese"
           : language == LANGUAGE_JAPANESE ? "Japanese"
                                           : "English";
}

// Runs each test once per language. A test opens a page, lets the clock run, then hands the page's
// root node to check(), which reads layout, focus targets and missing pictures at that moment. The
// record of missing pictures is shared by the whole process, so the order matters: it is cleared
// once the starting scene is up and again at the end of each check, which ties a name to the
// screen that asked for it.
class LayoutWalkTest : public meadow::testing::MenuWalkFixture,
                       public ::testing::WithParamInterface<int> {
  protected:
    // The base fixture is constructed first, so the player data exists by now, and no page has
    // been built yet, so every label is made in the language under test.
    LayoutWalkTest() { datas()->setCurLanguage(GetParam()); }

    ZvMainScene* openMenuAfresh() {
        ZvMainScene* menu = openMenu();
        // Drops the names recorded up to this point, so that the first check reports only what is
        // found missing after the menu opened.
        lark::MissingAssets::getInstance().clear();
        return menu;
    }
    // Checks what `root` shows now.
    void check(const std::string& screen, const lark::Node* root) {
        SCOPED_TRACE(screen + " in " + languageName(GetParam()));
        // A null root, such as childOf() finding no page, fails here. The assertion leaves check()
        // only; the calling test carries on.
        ASSERT_NE(root, nullptr);
        std::string all;
        // The problems are joined into one string, so a single failure lists all that is wrong
        // with the screen.
        for (const std::string& line : LayoutCheck::problems(root)) {
            all += "\n  " + line;
        }
        EXPECT_TRUE(all.empty()) << screen << ":" << all;
        // The focus frame walks only what the player can see, or a row of a list in view that
        // the list scrolls into its window: nothing off the screen or slid out of its window.
        const lark::Rect window(lark::Director::getInstance()->getVisibleOrigin(),
                                lark::Director::getInstance()->getVisibleSize());
        // The nodes come from the Director's navigator, not from `root`, so this part looks at
        // whatever can take the focus at the moment, even outside the page being checked.
        for (lark::Node* node :
             lark::Director::getInstance()->getFocusNavigator()->focusableNodes()) {
            const lark::Node* shown = node;
            for (lark::Node* n = node->getParent(); n; n = n->getParent()) {
                // The loop goes on to the top of the tree, so the outermost ScrollView wins. A
                // button in a list inside another list is judged by the outer list; a button in no
                // list is judged by itself.
                shown = dynamic_cast<lark::ScrollView*>(n) ? n : shown;
            }
            // Only the centre is tested: a button that hangs over the screen's edge still passes
            // here as long as its centre is inside.
            const lark::Vec2 at = lark::FocusNavigator::centreOf(shown);
            EXPECT_TRUE(window.containsPoint(at))
                << screen << ": a framed button at " << at.x << "," << at.y << " is off the screen";
        }
        // Compared with an empty list rather than tested for emptiness, so that a failure prints
        // the missing names.
        EXPECT_EQ(lark::MissingAssets::getInstance().getNames(), std::vector<std::string>());
        lark::MissingAssets::getInstance().clear();
    }
    // Finds a page by its type, because the click handlers do not return what they open. It looks
    // at direct children only and returns the first match, or null, so an earlier page of the same
    // type must be closed before the next is looked up.
    template <typename Page>
    static Page* childOf(lark::Node* parent) {
        for (lark::Node* child : parent->getChildren()) {
            if (auto* page = dynamic_cast<Page*>(child)) {
                return page;
            }
        }
        return nullptr;
    }
    // Every item the catalog has, one of each, in the bag; points to spend; high attributes.
    void fillTheBag() {
        int placed = 0;
        for (const auto& [id, item] : shared()->getPropsItemMap()) {
            // Takes the first 21 entries in the map's order, as `placed` runs from 0 to 20; later
            // entries are only counted. The main menu test taps the same number of slots.
            if (placed++ < 21) {
                datas()->addToInventory(ZvPropsItemGroup(id, 2));
            }
        }
        datas()->setStatusPts(MyInt(5));
        datas()->setMoney(MyInt(999999999));  // the widest balance: "999999?"
        datas()->setBaseStr(MyInt(99));
        datas()->setBaseAccr(MyInt(99));
    }
    // The leaderboard opened from the main menu, with `data` in the one answer a fake service
    // gives the registration, the submission and the query; `look` checks the page meanwhile.
    void openLeaderboardAnswering(const std::string& data,
                                  const std::function<void(ZvLeaderboard*)>& look) {
        // The server lives only until this function returns, which is why the page is examined
        // through `look` instead of being returned to the test.
        meadow::testing::FakeHttpServer server;
        server.setReply(
            {200, "{\"err_code\":0,\"data\":{\"player_id\":77," + data + "}}", 0, false});
        shared()->getNetHelper().setServiceUrl(server.baseUrl() + "Game/");
        ZvMainScene* menu = openMenuAfresh();
        // The click must come after the reply and the service address are set, since opening the
        // page is what starts the requests.
        menu->btnLeaderBoardClick(nullptr);
        settle();
        look(childOf<ZvLeaderboard>(menu));
        // Reached even when an assertion inside `look` fails, as that leaves only the callback.
        // Requests still open are cancelled while the server exists.
        ZvNetwork::cancelRequestByTag(GameNetHelper::REQUEST_TAG);
    }
    // The texts are looked up at each call, in the current language. The keys are a fixed list and
    // nothing measures them, so a longer text added to the tables is covered only once its key is
    // added here.
    static std::vector<std::string> longTexts() {
        std::vector<std::string> texts;
        for (const char* key : {"rs_txt_confirm_resetsp", "rs_txt_neterror", "rs_statval_max",
                                "rs_txt_battle_unavailable", "rs_txt_quit_confirm"}) {
            texts.push_back(StringTable::getInstance()->getRC(key));
        }
        return texts;
    }
};

TEST_P(LayoutWalkTest, TheMainMenuAndItsPages) {
    // Filled before the menu opens, so that the pages are built with a full bag and the widest
    // numbers.
    fillTheBag();
    ZvMainScene* menu = openMenuAfresh();
    check("main menu", menu);

    menu->btnSettingClick(nullptr);
    runSeconds(0.4f);
    check("settings", menu->getSettingsLayer());
    pressBack();
    runSeconds(0.4f);

    menu->btnInventoryClick(nullptr);
    runSeconds(0.4f);
    auto* bag = childOf<ZvInventoryScene>(menu);
    check("inventory", bag);
    for (int slot = 0; slot < 21; ++slot) {
        tap(centreOf(bag->getBagSlot(slot)));
        runSeconds(0.1f);
        // A slot that does not become the selected one after the tap is passed over without a
        // failure.
        if (bag->getSelectedIndex() == slot) {
            check("inventory, slot " + std::to_string(slot) + " selected", bag);
        }
    }
    pressBack();
    runSeconds(0.4f);

    menu->btnShopClick(nullptr);
    runSeconds(0.4f);
    auto* store = childOf<ZvStoreScene>(menu);
    for (int page = 0; page < 3; ++page) {
        store->flipToPage(page, 0);
        step();
        // Named after the page the store says it is on, not the one asked for.
        check("store page " + std::to_string(store->getCurrentPage()), store);
    }
    pressBack();
    runSeconds(0.4f);

    menu->btnLeaderBoardClick(nullptr);
    settle();
    auto* board = childOf<ZvLeaderboard>(menu);
    check("leaderboard", board);
    board->getBoardCombo()->openDropDownList();
    runSeconds(0.3f);
    check("leaderboard with its board list open", board);
}

// The widest rows the service can send: eight-letter names of the widest letter, huge scores and
// ranks, the highest level.
TEST_P(LayoutWalkTest, TheLeaderboardFullOfTheWidestRows) {
    std::string rows;
    // Nine rows, 99999991 to 99999999, so each rank has eight digits. The rank doubles as the
    // player id, which keeps the ids distinct.
    for (int rank = 99999991; rank <= 99999999; ++rank) {
        rows += std::string(rows.empty() ? "" : ",") + "{\"rank_no\":" + std::to_string(rank) +
                ",\"score\":99999999,\"player_id\":" + std::to_string(rank) +
                ",\"player_name\":\"WWWWWWWW\",\"player_level\":90}";
    }
    openLeaderboardAnswering(
        "\"your_rank\":99999999,\"total_num\":99999999,\"score_items\":[" + rows + "]",
        [this](ZvLeaderboard* board) {
            // Without rows the layout check would pass with nothing to measure.
            ASSERT_FALSE(board->getRankItems().empty());
            check("leaderboard rows", board);
        });
}

TEST_P(LayoutWalkTest, TheLeaderboardWithNoScores) {
    openLeaderboardAnswering("\"your_rank\":0,\"total_num\":0,\"score_items\":[]",
                             [this](ZvLeaderboard* board) {
                                 ASSERT_TRUE(board->getEmptyNote()->isVisible());
                                 check("leaderboard without scores", board);
                             });
}

TEST_P(LayoutWalkTest, ABattleAsItOpensAndPlays) {
    openMenuAfresh();
    for (int mode : {GAME_MODE_STAGE, GAME_MODE_FREE}) {
        // Mode and stage are set on the player data before the scene is created, because
        // createPlayScene() takes neither.
        datas()->setCurGameMode(mode);
        datas()->setTargetStage(shared()->getStageList().at(0)->stage_id);
        SceneManager::getInstance()->gotoScene(ZvPlayScene::createPlayScene());
        step();
        lark::MissingAssets::getInstance().clear();
        // The opening is checked about 0.3 seconds in, and the same scene again after 3 more, at
        // about 3.3 seconds.
        runSeconds(0.3f);
        const std::string name = mode == GAME_MODE_FREE ? "free shoot" : "stage 1";
        check(name + " opening", SceneManager::getInstance()->getCurrentScene());
        runSeconds(3.0f);
        check(name + " playing", SceneManager::getInstance()->getCurrentScene());
    }
}

// The tutorial cards are pictures, not labels: each must lie wholly on the screen.
TEST_P(LayoutWalkTest, TheBattleTutorialsLieOnTheScreen) {
    openMenuAfresh();
    // Both flags are cleared before the battle is created, so that both tutorials come up for this
    // player.
    datas()->setIsTechAim(false);
    datas()->setIsTechProps(false);
    datas()->setCurGameMode(GAME_MODE_STAGE);
    datas()->setTargetStage(shared()->getStageList().at(0)->stage_id);
    fillTheBag();
    SceneManager::getInstance()->gotoScene(ZvPlayScene::createPlayScene());
    step();
    lark::MissingAssets::getInstance().clear();
    auto* battle = dynamic_cast<ZvPlayScene*>(SceneManager::getInstance()->getCurrentScene());
    ASSERT_NE(battle, nullptr);
    const lark::Size win = lark::Director::getInstance()->getWinSize();
    auto checkOnScreen = [&](const std::string& name) {
        // Asked for again at each call, so the same lambda serves both tutorials.
        lark::Node* layer = battle->getTechLayer();
        ASSERT_NE(layer, nullptr) << name << " is shown";
        check(name, layer);
        for (const lark::Node* picture : layer->getChildren()) {
            // The box is in world coordinates, so it compares directly with the window. A picture
            // flush with an edge passes: x may be 0, and x plus width may equal the window's
            // width.
            const lark::Rect box = picture->getWorldBoundingBox();
            EXPECT_GE(box.origin.x, 0.0f) << name;
            EXPECT_GE(box.origin.y, 0.0f) << name;
            EXPECT_LE(box.origin.x + box.size.width, win.width) << name;
            EXPECT_LE(box.origin.y + box.size.height, win.height) << name;
        }
    };
    runSeconds(1.5f);
    checkOnScreen("aim tutorial");
    // The back key puts the aim tutorial away before the bag box is opened for the second one.
    battle->backKeyPressed();
    runSeconds(0.5f);
    battle->expandBagBox();
    runSeconds(0.6f);
    checkOnScreen("props tutorial");
}

TEST_P(LayoutWalkTest, TheStageSelectorAndTheNameDialog) {
    openMenuAfresh();
    SceneManager::getInstance()->gotoScene(ZvSceneSelector::createSceneSelector(nullptr));
    step();
    runSeconds(0.5f);
    auto* selector = dynamic_cast<ZvSceneSelector*>(SceneManager::getInstance()->getCurrentScene());
    check("stage selector", selector);
    selector->menuChangeNameBtnCallback(nullptr);
    runSeconds(0.4f);
    check("name dialog", childOf<ZvTextInputDlg>(selector));
}

TEST_P(LayoutWalkTest, DialogsAndToastsWithTheLongestTexts) {
    ZvMainScene* menu = openMenuAfresh();
    for (const std::string& text : longTexts()) {
        // Both functions share one signature, so each text is tried in both kinds of dialog: five
        // texts make ten dialogs.
        for (auto open : {&ZvAlertDlg::showAlert, &ZvAlertDlg::showAskDlg}) {
            open(text, menu, 999, nullptr, nullptr);
            runSeconds(0.4f);
            check("dialog \"" + text + "\"", childOf<ZvAlertDlg>(menu));
            // Closed before the next one opens, as childOf() would otherwise find the old dialog
            // first.
            pressBack();
            runSeconds(0.4f);
        }
    }
    ZvAlertDlg::showWaittingDlg(StringTable::getInstance()->getRC("rs_txt_waitting"), menu, 999,
                                nullptr, nullptr);
    runSeconds(0.4f);
    check("waiting box", childOf<ZvAlertDlg>(menu));
    ZvAlertDlg::hideWaittingDlg();
    runSeconds(0.4f);

    // A holder of their own lets check() read the toasts without the menu behind them.
    lark::Node* toasts = lark::Node::create();
    lark::Director::getInstance()->getRunningScene()->addChild(toasts);
    for (const std::string& text : longTexts()) {
        shared()->showToastInfos(text.c_str(), toasts, 2.0f);
        runSeconds(0.25f);
        check("toast \"" + text + "\"", toasts);
        // A toast is asked to last 2 seconds but is checked after 0.25, so it is removed by hand
        // to keep it from lying under the next.
        toasts->removeAllChildren();
    }
    for (const auto& [id, item] : shared()->getPropsItemMap()) {
        shared()->showToastGetProps(ZvPropsItemGroup(id, 12), toasts, 2.0f);
        runSeconds(0.25f);
        check("toast of item " + std::to_string(id), toasts);
        toasts->removeAllChildren();
    }
}

TEST_P(LayoutWalkTest, TheBattlesPauseAndResultPages) {
    openMenuAfresh();
    // This test creates no battle scene, and the sheet is not among the four that MenuFixture
    // loads, so it is added here before the pages are built.
    lark::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("tpPlayScene.plist");
    // The running scene is the main menu's; it only serves as the parent for the pages.
    lark::Node* battle = lark::Director::getInstance()->getRunningScene();
    ZvPauseScene* pause = ZvPauseScene::create();
    battle->addChild(pause, 999);
    pause->showPauseScene(nullptr);
    runSeconds(0.5f);
    check("pause", pause);

    struct Outcome {
        const char* name;
        int mode;
        int result;
    } outcomes[] = {{"stage cleared", GAME_MODE_STAGE, STAGE_RESULT_CLEARED},
                    {"stage failed", GAME_MODE_STAGE, STAGE_RESULT_FAILED},
                    {"free shoot over", GAME_MODE_FREE, STAGE_RESULT_FAILED}};
    for (const Outcome& outcome : outcomes) {
        ZvStageOverScene* result = ZvStageOverScene::create();
        battle->addChild(result, 999);
        // The mode lives in the player data, not in the call that shows the page, so it is set
        // before that call.
        datas()->setCurGameMode(outcome.mode);
        datas()->setTargetStage(shared()->getStageList().at(0)->stage_id);
        StageOverResultInfo info;
        info.result = outcome.result;
        info.score = 123456;
        info.scoreBase = 1400;
        info.hitRatio = 10000;
        info.headShots = 999;
        result->showStageOverScene(info, nullptr);
        // Checked once, five seconds in; what the page shows earlier is not measured.
        runSeconds(5.0f);
        check(outcome.name, result);
        // Taken off before the next outcome is added, so the result pages do not pile up.
        result->removeFromParent();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, LayoutWalkTest,
                         ::testing::Values(LANGUAGE_ENGLISH, LANGUAGE_CHINESE, LANGUAGE_JAPANESE),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // Puts the language in the test name instead of an index. GoogleTest
                             // needs these names to be unique, so a language added to the values
                             // also needs its own case in languageName(), or it would be a second
                             // "English".
                             return std::string(languageName(info.param));
                         });

}  // namespace
