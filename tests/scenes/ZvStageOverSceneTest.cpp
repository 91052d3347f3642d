/*
 * Checks the result page shown after a battle, from the star limits to the timed reveal of rows,
 * stars and buttons. The submit fixture puts the page on a scene and points the leaderboard at an
 * address without a service; the page fixture builds on it and adds stage results. Their helpers
 * run past the end of the reveal, while tests that look partway call showStageOverScene themselves
 * and count the seconds. The same page is often shown several times, so each showing has to undo
 * what the last one left.
 */
#include "scenes/ZvStageOverScene.h"

#include <gtest/gtest.h>

#include "data/ZvStageInfo.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/HostBridge.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/text/LabelAtlas.h"
#include "engine/ui/Button.h"
#include "net/ZvLeaderboard.h"
#include "net/ZvNetwork.h"
#include "platform/ZvPlatforms.h"
#include "platform/ZvSound.h"
#include "tests/net/MainThreadQueue.h"
#include "tests/scenes/MenuFixture.h"

namespace {

TEST(ZvStageOverScene, StarsAreMeasuredAgainstTheScoreBase) {
    struct Case {
        int score;
        int stars;
    };
    // Base 1400: 3 stars above 65 %, 2 above 40 %, else 1; the limits themselves do not count.
    const Case cases[] = {{911, 3}, {910, 2}, {700, 2}, {561, 2}, {560, 1}, {0, 1}};
    // 65 % of 1400 is 910 and 40 % is 560, so 911 and 561 are the first whole scores above each
    // limit, while 910 and 560 still fall below.
    for (const Case& c : cases) {
        EXPECT_EQ(ZvStageOverScene::starsFor(c.score, 1400), c.stars) << c.score;
    }
    // With a base of 0 both limits would be 0 and a score of 500 would beat them for three stars,
    // so this case has to be handled apart.
    EXPECT_EQ(ZvStageOverScene::starsFor(500, 0), 1) << "no base: a clear is still one star";
}

}  // namespace

namespace {

class ZvStageOverSubmitTest : public meadow::testing::MenuFixture {
  protected:
    ZvStageOverSubmitTest() {
        lark::HttpClient::getInstance()->setDeliverer(nullptr);
        shared()->getNetHelper().setServiceUrl(meadow::testing::NOWHERE_URL);
        result = ZvStageOverScene::create();
        scene->addChild(result, 999);
    }
    // The net helper is reached through shared(), so the address set in the constructor would stay
    // in force for later tests if it were not put back. Requests under the leaderboard's tag are
    // cancelled first, so that none is left over from this test.
    ~ZvStageOverSubmitTest() override {
        ZvNetwork::cancelRequestByTag(GameNetHelper::REQUEST_TAG);
        shared()->getNetHelper().setServiceUrl(MEADOW_LEADERBOARD_URL);
    }
    // Shows the page in the given mode and runs 0.1 s past the reveal, so the buttons are in when
    // the caller looks. The length is asked for after the page is shown, so that it belongs to
    // this showing.
    void show(int mode) {
        datas()->setCurGameMode(mode);
        StageOverResultInfo info;
        info.score = 4321;
        result->showStageOverScene(info, nullptr);
        runSeconds(result->getSequenceSeconds() + 0.1f);
    }
    // Leaderboards open as children of the page. The result is a list of its own and not the live
    // children, so a caller can remove boards while walking it.
    std::vector<ZvLeaderboard*> boards() const {
        std::vector<ZvLeaderboard*> found;
        for (lark::Node* child : result->getChildren()) {
            if (auto* board = dynamic_cast<ZvLeaderboard*>(child)) {
                found.push_back(board);
            }
        }
        return found;
    }
    ZvStageOverScene* result = nullptr;
};

TEST_F(ZvStageOverSubmitTest, OnlyFreeShootingOffersToSubmit) {
    show(GAME_MODE_STAGE);
    EXPECT_FALSE(result->getSubmitButton()->isVisible());
    // The same page again, in the other mode: the button hidden by the first showing has to come
    // back, and at full size once the reveal is over.
    show(GAME_MODE_FREE);
    EXPECT_TRUE(result->getSubmitButton()->isVisible());
    EXPECT_FLOAT_EQ(result->getSubmitButton()->getScale(), 1.0f);
}

TEST_F(ZvStageOverSubmitTest, PressesSendTheScoreUntilTheServiceTookItThenOnlyShowTheBoard) {
    show(GAME_MODE_FREE);
    result->menuSubmitCallback(nullptr);
    runSeconds(0.3f);
    ASSERT_EQ(boards().size(), 1u);
    // The flag is 1 for a board that sends the score and 0 for one that only shows the list.
    EXPECT_EQ(boards()[0]->getSubmitFlag(), 1);
    EXPECT_FALSE(result->isSubmitted()) << "the service (none here) has not taken it";
    // Taken off so that the next press is counted alone; the expected size stays 1 throughout the
    // test.
    boards()[0]->removeFromParent();

    result->menuSubmitCallback(nullptr);  // no answer came: the next press sends it again
    runSeconds(0.3f);
    ASSERT_EQ(boards().size(), 1u);
    EXPECT_EQ(boards()[0]->getSubmitFlag(), 1);
    // No service answers here, so the answers are given by hand. RESULT_NO_ANSWER must leave the
    // score unsent, which lets the player try again, and only 0 marks it as taken.
    boards()[0]->onSubmitDefScoreCallback(GameNetHelper::RESULT_NO_ANSWER);
    EXPECT_FALSE(result->isSubmitted());
    boards()[0]->onSubmitDefScoreCallback(0);  // as when the service answers that it took it
    EXPECT_TRUE(result->isSubmitted());
    boards()[0]->removeFromParent();

    // The score has been taken, so a further press still opens the board but must not send the
    // same score twice.
    result->menuSubmitCallback(nullptr);
    runSeconds(0.3f);
    ASSERT_EQ(boards().size(), 1u);
    EXPECT_EQ(boards()[0]->getSubmitFlag(), 0);
}

TEST_F(ZvStageOverSubmitTest, TheFirstChoiceHoldsAndNoBoardOpensWhileThePageGoes) {
    struct Delegate : ZvStageOverSceneDelegate {
        int dismissals = 0;
        void stageOverSceneDismissed() override { ++dismissals; }
    } delegate;
    result->setDelegate(&delegate);
    // Plain functions rather than member pointers, as in the pause page's test (a g++ 12 -O0
    // sanitizer fault in calls through member pointers).
    using Press = void (*)(ZvStageOverScene*);
    const Press pressReplay = [](ZvStageOverScene* page) { page->menuReplayCallback(nullptr); };
    const Press pressMenu = [](ZvStageOverScene* page) { page->menuBackToMenuCallback(nullptr); };
    const Press pressSubmit = [](ZvStageOverScene* page) { page->menuSubmitCallback(nullptr); };
    struct Case {
        const char* name;
        Press first;
        Press second;
        int choice;
    };
    const Case cases[] = {
        {"replay, then menu", pressReplay, pressMenu, RESULT_CHOICE_REPLAY},
        {"menu, then replay", pressMenu, pressReplay, RESULT_CHOICE_MENU},
        {"replay, then submit", pressReplay, pressSubmit, RESULT_CHOICE_REPLAY},
        {"submit, then menu", pressSubmit, pressMenu, RESULT_CHOICE_MENU},
    };
    for (const Case& c : cases) {
        // Each case starts from a complete page, the one before having closed it. In the last case
        // submit is not a way out, so the menu press after it still counts, and the board that
        // submit was about to open must not appear.
        show(GAME_MODE_FREE);
        delegate.dismissals = 0;
        c.first(result);
        // Leaves the first press a few steps to begin, but not enough to finish, so the second one
        // falls into the closing.
        step(3);
        c.second(result);
        runSeconds(0.4f);
        EXPECT_EQ(delegate.dismissals, 1) << c.name;
        EXPECT_EQ(result->choice, c.choice) << c.name;
        EXPECT_TRUE(boards().empty()) << c.name << ": a leaderboard opened over the page going";
        // Removes a board that a failed check has found, so that it does not make the following
        // cases fail too.
        for (ZvLeaderboard* board : boards()) {
            board->removeFromParent();
        }
    }
    // The delegate is a local of this test and the page lives on until the fixture is torn down,
    // so the page must not keep the pointer.
    result->setDelegate(nullptr);
}

class ZvStageOverPageTest : public ZvStageOverSubmitTest {
  protected:
    // The base constructor has already made the page by now, so this sheet's frames can be counted
    // on when a stage is shown but not while the page is being created.
    ZvStageOverPageTest() {
        lark::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("tpPlayScene.plist");
    }
    ZvStageInfo* firstStage() const { return shared()->getStageList().at(0); }
    // Shows a result for the first stage of the list and waits for the whole reveal. hitRatio is
    // in hundredths of a percent: 1234 means 12.34 % and 10000 means 100 %.
    void showStage(int outcome, int score, int scoreBase, int hitRatio, int headShots) {
        datas()->setCurGameMode(GAME_MODE_STAGE);
        datas()->setTargetStage(firstStage()->stage_id);
        StageOverResultInfo info;
        info.result = outcome;
        info.score = score;
        info.scoreBase = scoreBase;
        info.hitRatio = hitRatio;
        info.headShots = headShots;
        result->showStageOverScene(info, nullptr);
        runSeconds(result->getSequenceSeconds() + 0.1f);  // every row, star and button is in
    }
    // Counts the stars one by one, because the node that holds them is visible as a whole however
    // many were earned.
    int starsDrawn() const {
        int drawn = 0;
        for (int i = 0; i < 3; ++i) {
            drawn += result->getStarTop(i)->isVisible() ? 1 : 0;
        }
        return drawn;
    }
};

TEST_F(ZvStageOverPageTest, ACleanClearShowsItsRowsAndDrawsTheStarsEarned) {
    firstStage()->bestScore = 5000;
    showStage(STAGE_RESULT_CLEARED, 700, 1400, 1234, 3);  // half the base: 2 stars
    EXPECT_EQ(result->stars, 2);
    EXPECT_TRUE(result->getStars()->isVisible());
    EXPECT_EQ(starsDrawn(), 2);
    EXPECT_EQ(result->getStarTop(0)->getOpacity(), 255);
    EXPECT_FALSE(result->getFailedBanner()->isVisible());
    EXPECT_TRUE(result->getRibbon()->isVisible());
    using Row = ZvStageOverScene::ResultRow;
    for (int row : {Row::ROW_SCORE, Row::ROW_BEST, Row::ROW_HIT_RATIO, Row::ROW_HEAD_SHOTS}) {
        EXPECT_TRUE(result->getRow(row)->isVisible()) << row;
        EXPECT_FLOAT_EQ(result->getRow(row)->getScaleX(), 1.0f) << row;
    }
    EXPECT_EQ(result->getRowNumber(Row::ROW_SCORE)->getString(), "700");
    EXPECT_EQ(result->getRowNumber(Row::ROW_BEST)->getString(), "5000") << "the old best stays";
    // 1234 / 100 = 12 and 1234 % 100 = 34 stand on either side of the '='. The '=' and the closing
    // '?' are part of the label's raw string.
    EXPECT_EQ(result->getRowNumber(Row::ROW_HIT_RATIO)->getString(), "12=34?");
    EXPECT_EQ(result->getRowNumber(Row::ROW_HEAD_SHOTS)->getString(), "3");
    // One row under the other, each caption and figure centred across the dialog.
    lark::Sprite* score = result->getRow(Row::ROW_SCORE);
    lark::Sprite* best = result->getRow(Row::ROW_BEST);
    EXPECT_FLOAT_EQ(score->getPositionY() - best->getPositionY(), 60.0f);
    // Caption, a gap of 10 and the figure form one group centred on x = 0, so the caption starts
    // at minus half the total. With a caption 100 wide and a figure 70 wide the total is 180 and
    // the caption starts at -90.
    float width = score->getContentSize().width + 10 +
                  result->getRowNumber(Row::ROW_SCORE)->getContentSize().width;
    EXPECT_FLOAT_EQ(score->getPositionX(), -width / 2);
    EXPECT_TRUE(result->getNextButton()->isVisible());
}

TEST_F(ZvStageOverPageTest, AFailureShowsTheBannerNoStarsAndNoBestBeforeAnyScore) {
    showStage(STAGE_RESULT_FAILED, 120, 1400, 5, 0);
    EXPECT_EQ(result->stars, 0);
    EXPECT_FALSE(result->getStars()->isVisible());
    EXPECT_TRUE(result->getFailedBanner()->isVisible());
    EXPECT_FALSE(result->getRibbon()->isVisible());
    using Row = ZvStageOverScene::ResultRow;
    EXPECT_FALSE(result->getRow(Row::ROW_BEST)->isVisible()) << "no best score yet";
    // A ratio of 5 is 0 whole and 05 hundredths. The second part is padded to two digits, since
    // 0=5 would read as five tenths.
    EXPECT_EQ(result->getRowNumber(Row::ROW_HIT_RATIO)->getString(), "0=05?");
    // The next stage is still locked: its button is shown, dimmed and out of reach, with
    // replay in the centre.
    EXPECT_TRUE(result->getNextButton()->isVisible());
    EXPECT_FALSE(result->getNextButton()->isEnabled());
    EXPECT_EQ(result->getNextButton()->getOpacity(), 99);
    // Opacity set on the button alone would not show on the screen; the pictures inside it have to
    // take it over, so their displayed value is checked.
    for (const lark::Node* picture : result->getNextButton()->getChildren()) {
        EXPECT_EQ(picture->getDisplayedOpacity(), 99) << "drawn dimmed";
    }
    // A dimmed next button still takes its place, so the row keeps three places and replay sits
    // halfway between the outer two.
    EXPECT_FLOAT_EQ(result->getButtonPosition(RESULT_CHOICE_REPLAY).x,
                    (result->getButtonPosition(RESULT_CHOICE_MENU).x +
                     result->getButtonPosition(RESULT_CHOICE_NEXT).x) /
                        2);

    // 1000 is about 71 % of 1400, over the 65 % limit, so all three stars are drawn. Coming after
    // a failure, this showing also has to take the banner down again. 10000 gives 100 and 00.
    showStage(STAGE_RESULT_CLEARED, 1000, 1400, 10000, 1);  // the same overlay again
    EXPECT_EQ(starsDrawn(), 3);
    EXPECT_FALSE(result->getFailedBanner()->isVisible());
    EXPECT_EQ(result->getRowNumber(Row::ROW_HIT_RATIO)->getString(), "100=00?");
}

TEST_F(ZvStageOverPageTest, TheButtonsGrowInOnlyAfterTheStarsAndThenTheAdvertIsAsked) {
    int adverts = 0;
    // The page asks for the advert through HostBridge, so a host that knows just this static
    // method, by class, name and signature, can count the calls. Its lambda refers to the local
    // adverts, so the host has to be taken off again before the test returns.
    auto host = std::make_unique<lark::RegisteredHost>();
    host->addStaticMethod(ZvPlatforms::HOST_CLASS, ZvPlatforms::SHOW_INTER_AD.name,
                          ZvPlatforms::SHOW_INTER_AD.signature, [&adverts](const auto&) {
                              ++adverts;
                              return lark::HostValue{};
                          });
    lark::HostBridge::getInstance().setHost(std::move(host));
    datas()->setCurGameMode(GAME_MODE_STAGE);
    datas()->setTargetStage(firstStage()->stage_id);
    StageOverResultInfo info;
    info.result = STAGE_RESULT_CLEARED;
    info.score = 1000;
    info.scoreBase = 1400;  // three stars
    // Called directly, because showStage would run to the end of the reveal and miss the moments
    // checked here.
    result->showStageOverScene(info, nullptr);
    // Four rows from 0.5 s, 0.3 s apart; stars from 2.0 s, 0.5 s apart, landing in 0.3 s; the
    // buttons at 3.5 s.
    runSeconds(3.1f);
    // The third star starts at 2.0 + 2 * 0.5 = 3.0 s and lands at 3.3 s. At 3.1 s it is visible
    // but not yet opaque.
    EXPECT_TRUE(result->getStarTop(2)->isVisible());
    EXPECT_LT(result->getStarTop(2)->getOpacity(), 255) << "the last star is still landing";
    for (lark::Button* button :
         {result->getReplayButton(), result->getNextButton(), result->getMenuButton()}) {
        EXPECT_FALSE(button->isVisible()) << "no button before the stars are in";
    }
    runSeconds(0.5f);
    // Now at 3.1 + 0.5 = 3.6 s, a tenth of a second after the buttons started: visible, but not
    // yet at full size, and too early for the advert.
    EXPECT_TRUE(result->getReplayButton()->isVisible());
    EXPECT_NE(result->getReplayButton()->getScale(), 1.0f) << "still growing in";
    EXPECT_EQ(adverts, 0);
    runSeconds(0.5f);
    // At 4.1 s the buttons have finished growing, and the advert, due at 3.5 + 0.5 = 4.0 s, has
    // been asked for once.
    for (lark::Button* button :
         {result->getReplayButton(), result->getNextButton(), result->getMenuButton()}) {
        EXPECT_TRUE(button->isVisible());
        EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
    }
    EXPECT_TRUE(result->getNextButton()->isEnabled());
    EXPECT_EQ(adverts, 1) << "half a second after the buttons";
    lark::HostBridge::getInstance().setHost(nullptr);
}

TEST_F(ZvStageOverPageTest, AFailureBeforeAnOpenStageOffersItAndTheLastStageOffersNone) {
    // Opened by hand, as if the first stage had been cleared in an earlier game. Whether next can
    // be pressed depends on the state of the stage that follows, not on the outcome just shown.
    shared()->getStageList().at(1)->stageState = 0;
    showStage(STAGE_RESULT_FAILED, 120, 1400, 5, 0);
    EXPECT_TRUE(result->getNextButton()->isVisible());
    EXPECT_TRUE(result->getNextButton()->isEnabled());
    EXPECT_EQ(result->getNextButton()->getOpacity(), 255);

    const auto& stages = shared()->getStageList();
    datas()->setTargetStage(stages.at(stages.size() - 1)->stage_id);
    // The default result is enough, since only the buttons are looked at from here on.
    StageOverResultInfo info;
    result->showStageOverScene(info, nullptr);
    runSeconds(result->getSequenceSeconds() + 0.1f);
    EXPECT_FALSE(result->getNextButton()->isVisible());
    // Nothing follows the last stage, so next is hidden instead of dimmed. The two buttons left
    // stand more than 300 apart, menu on the left and replay on the right.
    EXPECT_GT(result->getButtonPosition(RESULT_CHOICE_REPLAY).x,
              result->getButtonPosition(RESULT_CHOICE_MENU).x + 300);
}

// Leaving while the rows and stars still pop in: nothing of the page's reveal goes on, above all
// not its se_move and se_click cues over the next stage's curtain or the menu.
TEST_F(ZvStageOverPageTest, LeavingDuringTheRevealStopsEveryStepAndItsSounds) {
    // Plain functions rather than member pointers, as in
    // TheFirstChoiceHoldsAndNoBoardOpensWhileThePageGoes (a g++ 12 -O0 sanitizer fault).
    using Press = void (*)(ZvStageOverScene*);
    struct Case {
        const char* name;
        int mode;
        Press button;  // null: the back key (Escape)
    };
    const Case cases[] = {
        {"replay", GAME_MODE_STAGE,
         [](ZvStageOverScene* page) { page->menuReplayCallback(nullptr); }},
        {"next", GAME_MODE_STAGE, [](ZvStageOverScene* page) { page->menuNextCallback(nullptr); }},
        {"home", GAME_MODE_STAGE,
         [](ZvStageOverScene* page) { page->menuBackToMenuCallback(nullptr); }},
        {"escape", GAME_MODE_STAGE, nullptr},
        {"escape after free shooting", GAME_MODE_FREE, nullptr},
    };
    // Silence is what this test has to prove, so sound must be on and the first row's cue heard
    // before the lack of later ones means anything.
    datas()->setIsSound(true);
    std::vector<std::string> played;
    ZvSound::getInstance()->setEffectListener(
        [&played](const std::string& file) { played.push_back(file); });
    for (const Case& c : cases) {
        datas()->setCurGameMode(c.mode);
        datas()->setTargetStage(firstStage()->stage_id);
        StageOverResultInfo info;
        info.result = STAGE_RESULT_CLEARED;
        info.score = 1000;
        info.scoreBase = 1400;  // three stars, the last landing after 3 s
        result->showStageOverScene(info, nullptr);
        runSeconds(0.6f);  // the first row is in, the others and the stars still to come
        ASSERT_FALSE(played.empty()) << c.name << ": the first row's cue";
        if (c.button) {
            c.button(result);
        } else {
            pressBack();
        }
        // Emptied after the press and not before it, so that a sound made by the press itself is
        // not taken for a step of the reveal.
        played.clear();
        step();
        // The reveal runs as actions on these nodes and on the page itself. Finding none on them
        // right after leaving shows that the steps were stopped, not merely hidden along with the
        // page.
        std::vector<lark::Node*> reveal = {result->getSubmitButton(), result->getReplayButton(),
                                           result->getNextButton(), result->getMenuButton()};
        for (int i = 0; i < 3; ++i) {
            reveal.push_back(result->getStarTop(i));
        }
        for (int row = 0; row < ZvStageOverScene::ROW_COUNT; ++row) {
            reveal.push_back(result->getRow(row));
        }
        for (const lark::Node* node : reveal) {
            EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << c.name;
        }
        EXPECT_EQ(result->getNumberOfRunningActions(), 0u) << c.name << ": buttons, advert";
        // Longer than the whole sequence, so a step that had survived the leaving would have come
        // due and left its cue in played.
        runSeconds(result->getSequenceSeconds() + 1.0f);
        EXPECT_TRUE(played.empty()) << c.name << ": " << played.size() << " cues after leaving, "
                                    << (played.empty() ? "" : played.front());
        EXPECT_FALSE(result->isVisible()) << c.name;
    }
    // The listener refers to the local played, so it has to be removed before the test returns.
    ZvSound::getInstance()->setEffectListener(nullptr);
}

}  // namespace
