/*
 * Checks the stage selection at two levels: its static rules on plain numbers and hand-made
 * stages, then the live scene opened through SceneManager and worked by taps and the back key. The
 * live tests write stage states, name, level or points into the fixture's shared data before
 * openSelector, so that the scene is built from them. Afterwards they read the selection, the
 * widgets and the current scene. Starting a stage or going back replaces the scene, so a selector
 * pointer should not be followed after that unless the test has retained it.
 */
#include "scenes/ZvSceneSelector.h"

#include <gtest/gtest.h>

#include "app/SceneManager.h"
#include "data/StringTable.h"
#include "data/ZvStageInfo.h"
#include "data/ZvToastBoard.h"
#include "engine/render/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelAtlas.h"
#include "engine/text/LabelBMFont.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/PageView.h"
#include "scenes/ZvInventoryScene.h"
#include "scenes/ZvMainScene.h"
#include "tests/scenes/MenuFixture.h"

using lark::Vec2;

namespace {

// Builds stages apart from the shared list. In these tests -1 is a locked stage, 0 an open one and
// 1 a cleared one. The stages belong to the autorelease pool and the vector holds plain pointers,
// so they are good only until the pool is cleared.
std::vector<ZvStageInfo*> makeStages(std::initializer_list<int> states) {
    std::vector<ZvStageInfo*> stages;
    for (int state : states) {
        ZvStageInfo* stage = ZvStageInfo::create();
        stage->stageState = int16_t(state);
        stages.push_back(stage);
    }
    return stages;
}

// Boxes run left to right and then down, with x = 65 + 105 * column and y = 405 - 110 * row. Index
// 19 is column 4, row 3: 65 + 420 = 485 and 405 - 330 = 75. Positions are relative to the page, so
// index 20 lands where index 0 does.
TEST(ZvSceneSelectorRules, PagesHoldTwentyStagesInFiveColumns) {
    EXPECT_EQ(ZvSceneSelector::pageCountFor(0), 0);
    EXPECT_EQ(ZvSceneSelector::pageCountFor(20), 1);
    // Twenty stages fill one page exactly and the 21st needs another, so the count is rounded up;
    // no stages give no page.
    EXPECT_EQ(ZvSceneSelector::pageCountFor(21), 2);
    EXPECT_EQ(ZvSceneSelector::boxCentre(0), Vec2(65, 405));
    EXPECT_EQ(ZvSceneSelector::boxCentre(4), Vec2(65 + 420, 405));
    EXPECT_EQ(ZvSceneSelector::boxCentre(5), Vec2(65, 295));
    EXPECT_EQ(ZvSceneSelector::boxCentre(19), Vec2(485, 75));
    EXPECT_EQ(ZvSceneSelector::boxCentre(20), Vec2(65, 405)) << "first box of the next page";
}

TEST(ZvSceneSelectorRules, AStageOpensWhenItIsFirstOrFollowsAClearedOne) {
    std::vector<ZvStageInfo*> stages = makeStages({-1, -1});
    ZvSceneSelector::openReachableStages(stages);
    EXPECT_EQ(stages[0]->stageState, 0);
    EXPECT_EQ(stages[1]->stageState, -1);

    // Stage 0 is cleared and opens stage 1 within this call, yet stage 2 stays locked. Only a
    // cleared stage (1) opens its follower; if an open one (0) did too, a single pass down the
    // list would open everything.
    stages = makeStages({1, -1, -1});
    ZvSceneSelector::openReachableStages(stages);
    EXPECT_EQ(stages[1]->stageState, 0);
    EXPECT_EQ(stages[2]->stageState, -1) << "an open stage does not open the next";
    // These plain tests run no scene, so the stages made above are let go by hand. The pointers
    // still in the vector must not be used after this.
    lark::AutoreleasePool::getInstance().clear();
}

TEST(ZvSceneSelectorRules, ExperienceBeyondTheLevelFillsTheBarOnce) {
    // 60 of 120 is half the bar. 500 of 120 would be about 417 %, so the result is capped at 100.
    EXPECT_FLOAT_EQ(ZvSceneSelector::expBarPercent(60, 120), 50);
    EXPECT_FLOAT_EQ(ZvSceneSelector::expBarPercent(500, 120), 100);
}

class ZvSceneSelectorTest : public meadow::testing::MenuFixture {
  protected:
    // Goes through SceneManager instead of adding to the fixture's scene, because starting a stage
    // and going back both switch the current scene. One step lets the switch happen and half a
    // second more lets the page settle before the first tap. The cast gives null if another scene
    // is current, which is why some tests assert on the result first.
    ZvSceneSelector* openSelector() {
        SceneManager::getInstance()->gotoScene(ZvSceneSelector::createSceneSelector(nullptr));
        step();
        runSeconds(0.5f);
        return dynamic_cast<ZvSceneSelector*>(SceneManager::getInstance()->getCurrentScene());
    }
    // Finds the box through the stage record, which refers to the button of the selector that
    // filled it in. After a second selector has opened, this therefore gives the new scene's box.
    // The result is null if the record holds no button.
    static lark::Button* boxOf(int listIndex) {
        return dynamic_cast<lark::Button*>(
            shared()->getStageList().at(size_t(listIndex))->selectorButton);
    }
    // Only marks the first count stages as cleared. The one after them is opened by the selector
    // itself, so clearStages(1) followed by openSelector leaves stage 0 cleared, stage 1 open and
    // stage 2 locked. Call it before the selector is made.
    static void clearStages(int count) {
        for (int i = 0; i < count; ++i) {
            shared()->getStageList().at(size_t(i))->stageState = 1;
        }
    }
};

TEST_F(ZvSceneSelectorTest, LockedStagesCannotBeTouched) {
    clearStages(1);
    ZvSceneSelector* selector = openSelector();
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(shared()->getStageList().at(1)->stageState, 0) << "stage 2 opened on the way in";
    // Index 2 follows a stage that is open but not cleared, so it stays locked. The selection
    // still being 0 after the tap shows that the touch had no effect.
    lark::Button* locked = boxOf(2);
    ASSERT_NE(locked, nullptr);
    EXPECT_FALSE(locked->isEnabled());
    EXPECT_EQ(locked->getTag(), -1);
    tap(centreOf(locked));
    runSeconds(0.3f);
    EXPECT_EQ(selector->getSelectedStage(), 0);
}

TEST_F(ZvSceneSelectorTest, FirstTapSelectsSecondTapStartsTheStage) {
    clearStages(3);
    ZvSceneSelector* selector = openSelector();
    lark::Button* third = boxOf(2);
    tap(centreOf(third));
    runSeconds(0.3f);
    EXPECT_EQ(selector->getSelectedStage(), 2);
    // A single marker moves from box to box by changing its parent, so the parent tells which box
    // is selected. The frames of the old and the new box have to change along with it.
    EXPECT_EQ(selector->getSelectMarker()->getParent(), third) << "the marks moved to it";
    EXPECT_EQ(third->getNormalFrameName(), "ss_stage_box_active.png");
    EXPECT_EQ(boxOf(0)->getNormalFrameName(), "ss_stage_box_normal.png");
    EXPECT_EQ(SceneManager::getInstance()->getCurrentScene(), selector);

    tap(centreOf(third));
    runSeconds(0.3f);
    // The battle learns what to play from the stored target stage and game mode, so both must be
    // set by the time the scene changes.
    EXPECT_EQ(datas()->getTargetStage(), 2);
    EXPECT_EQ(datas()->getCurGameMode(), GAME_MODE_STAGE);
    EXPECT_NE(SceneManager::getInstance()->getCurrentScene(), selector) << "the battle starts";
}

TEST_F(ZvSceneSelectorTest, NothingElseOpensWhileTheChosenStageStarts) {
    const char* const presses[] = {"bag", "edit name", "back key", "another stage"};
    for (const char* press : presses) {
        // The round before ended with the selector replaced, so each press is tried on a new one.
        clearStages(3);
        ZvSceneSelector* selector = openSelector();
        ASSERT_NE(selector, nullptr);
        tap(centreOf(boxOf(0)));  // the selected stage: its box presses in, then it starts
        step(2);
        // Counted after the start tap has been taken, so a bag or a name dialog put over the scene
        // by the second press would show as an extra child.
        const size_t children = selector->getChildrenCount();
        const std::string what = press;
        if (what == "bag") {
            tap(centreOf(selector->getInventoryButton()));
        } else if (what == "edit name") {
            tap(centreOf(selector->getEditNameButton()));
        } else if (what == "back key") {
            pressBack();
        } else {
            tap(centreOf(boxOf(2)));
        }
        // Enough for the press to act, but too early for the stage to start. The assertion on the
        // current scene comes before the selector is read again, since a replaced selector may
        // already be gone.
        step(2);
        ASSERT_EQ(SceneManager::getInstance()->getCurrentScene(), selector) << press;
        EXPECT_EQ(selector->getChildrenCount(), children) << press << " opened over it";
        EXPECT_EQ(selector->getSelectedStage(), 0) << press;
        runSeconds(0.3f);
        EXPECT_EQ(datas()->getTargetStage(), 0) << press;
        EXPECT_EQ(datas()->getCurGameMode(), GAME_MODE_STAGE) << press;
        EXPECT_NE(SceneManager::getInstance()->getCurrentScene(), selector)
            << press << ": the battle starts";
    }
}

TEST_F(ZvSceneSelectorTest, ThePageOfTheTargetStageIsShownFirst) {
    size_t stages = shared()->getStageList().size();
    ASSERT_GT(stages, 20u) << "the catalog has more than one page of stages";
    // Stages 0 to 21 are cleared, so the target 21 is reachable. 21 / 20 = 1 puts it on the second
    // page, which has index 1.
    clearStages(22);
    datas()->setTargetStage(21);
    ZvSceneSelector* selector = openSelector();
    EXPECT_EQ(selector->getPageView()->getCurrentPageIndex(), 1u);
    EXPECT_EQ(selector->getPageTabs()->getChildrenCount(),
              size_t(ZvSceneSelector::pageCountFor(stages)));
    EXPECT_TRUE(selector->getPrevButton()->isEnabled());
    // The tabs stay the same nodes when the page turns, so the list taken here also serves the
    // check after the tap.
    auto tabs = selector->getPageTabs()->getChildren();
    EXPECT_FLOAT_EQ(tabs[1]->getPositionX() - tabs[0]->getPositionX(), 60);
    EXPECT_TRUE(static_cast<lark::MenuItemSprite*>(tabs[1])->isSelected());

    tap(centreOf(selector->getPrevButton()));
    runSeconds(0.4f);
    EXPECT_EQ(selector->getPageView()->getCurrentPageIndex(), 0u);
    EXPECT_FALSE(selector->getPrevButton()->isEnabled());
    EXPECT_TRUE(static_cast<lark::MenuItemSprite*>(tabs[0])->isSelected());
}

TEST_F(ZvSceneSelectorTest, StatusShowsLevelExperienceAndPoints) {
    datas()->setCurLevel(MyInt(2));
    datas()->setExp(MyInt(500));
    datas()->setStatusPts(MyInt(3));
    datas()->setPlayerName("Robin");
    ZvSceneSelector* selector = openSelector();
    EXPECT_EQ(selector->getLevelLabel()->getString(), "2");
    // The string is the experience held, a '<' and the 180 that level 2 asks for. The 500 is
    // written out in full while the bar stops at 100 %.
    EXPECT_EQ(selector->getExpLabel()->getString(), "500<180");
    EXPECT_FLOAT_EQ(selector->getExpBar()->getPercentage(), 100);
    EXPECT_TRUE(selector->getPointsMark()->isVisible());
    EXPECT_EQ(selector->getNameLabel()->getString(), "Robin");
}

// The mark on the face tells of points to spend: after the bag has spent the last one it goes,
// and after a reset in the bag has given points back it comes, without leaving the selector.
TEST_F(ZvSceneSelectorTest, ThePointsMarkFollowsWhatTheBagLeft) {
    datas()->setStatusPts(MyInt(1));
    ZvSceneSelector* selector = openSelector();
    ASSERT_TRUE(selector->getPointsMark()->isVisible());
    // Looks for the bag among the selector's children and gives null if there is none. It is asked
    // again after each opening and closing, because a closed bag is no longer a child and the old
    // pointer must not be used.
    auto openedBag = [selector] {
        for (lark::Node* child : selector->getChildren()) {
            if (auto* bag = dynamic_cast<ZvInventoryScene*>(child)) {
                return bag;
            }
        }
        return static_cast<ZvInventoryScene*>(nullptr);
    };

    tap(centreOf(selector->getInventoryButton()));
    runSeconds(0.4f);
    ZvInventoryScene* bag = openedBag();
    ASSERT_NE(bag, nullptr);
    tap(centreOf(bag->getAddButton(0)));
    // The point must really be spent before the bag closes, otherwise a hidden mark would prove
    // nothing.
    ASSERT_EQ(datas()->getStatusPts().getNum(), 0);
    pressBack();
    runSeconds(0.4f);
    ASSERT_EQ(openedBag(), nullptr);
    EXPECT_FALSE(selector->getPointsMark()->isVisible()) << "the last point was spent";

    tap(centreOf(selector->getInventoryButton()));
    runSeconds(0.4f);
    ASSERT_NE(openedBag(), nullptr);
    // Written straight into the data while the bag is open, so the mark can return only if the
    // selector reads the points again when the bag goes.
    datas()->setStatusPts(MyInt(6));  // as the reset item does
    pressBack();
    runSeconds(0.4f);
    EXPECT_TRUE(selector->getPointsMark()->isVisible()) << "points came back";
}

TEST_F(ZvSceneSelectorTest, AnEmptyNameKeepsTheOldOneAndOthersAreCleaned) {
    datas()->setPlayerName("Robin");
    ZvSceneSelector* selector = openSelector();
    selector->onChangePlayerName("");
    EXPECT_EQ(datas()->getPlayerName(), "Robin");
    // Characters that are not allowed are dropped first, giving WillScarlet, and only then is the
    // name cut to eight: WillScar. Cutting first would give Will_Sca and end as WillSca.
    selector->onChangePlayerName("Will_Scarlet!");
    EXPECT_EQ(datas()->getPlayerName(), "WillScar");
    EXPECT_EQ(selector->getNameLabel()->getString(), "WillScar");
}

// A name typed in Chinese holds no character a name may use: the old one stays, and the
// player is told what a name may hold; a cleaned name says it too.
TEST_F(ZvSceneSelectorTest, ARefusedNameSaysWhichCharactersAreAllowed) {
    datas()->setPlayerName("Robin");
    ZvSceneSelector* selector = openSelector();
    // Collects the texts of the toasts now on the selector, in child order. A toast is recognised
    // by its z order together with a label as its first child; other children are passed over.
    auto toastsShown = [selector] {
        std::vector<std::string> texts;
        for (lark::Node* child : selector->getChildren()) {
            if (child->getLocalZOrder() == ZvToastBoard::TOAST_Z && !child->getChildren().empty()) {
                if (auto* label = dynamic_cast<lark::LabelBMFont*>(child->getChildren()[0])) {
                    texts.push_back(label->getString());
                }
            }
        }
        return texts;
    };
    const std::string rule = StringTable::getInstance()->getRC("rs_txt_name_rule");
    // Makes sure the rule text was really found, so that the comparison below cannot pass on two
    // equal but useless strings.
    ASSERT_NE(rule.find("0-9"), std::string::npos);
    selector->onChangePlayerName("\u674e\u96f7");  // two Chinese characters
    EXPECT_EQ(datas()->getPlayerName(), "Robin");
    EXPECT_EQ(selector->getNameLabel()->getString(), "Robin");
    EXPECT_EQ(toastsShown(), std::vector<std::string>{rule});
    selector->onChangePlayerName("Marian");
    EXPECT_EQ(datas()->getPlayerName(), "Marian");
    EXPECT_EQ(toastsShown().size(), 1u) << "an allowed name needs no word";
    // The space is dropped before the cut, so MaidMarian becomes MaidMari. No time is run between
    // these calls, so the earlier toast is still up and the count goes from 1 to 2.
    selector->onChangePlayerName("Maid Marian");
    EXPECT_EQ(datas()->getPlayerName(), "MaidMari");
    EXPECT_EQ(toastsShown().size(), 2u);
}

// The left and right ends of a node on the screen.
std::pair<float, float> spanOf(const lark::Node* node) {
    // Measured in world space, so that nodes with different parents can be compared with each
    // other.
    return {node->convertToWorldSpace(lark::Vec2::ZERO).x,
            node->convertToWorldSpace(lark::Vec2(node->getContentSize().width, 0)).x};
}

TEST_F(ZvSceneSelectorTest, TheEditButtonFollowsTheNameAndTheLevelFollowsTheButton) {
    // Names are cut to eight characters and W is a broad letter, so the last name is close to the
    // widest the line has to hold. Each name gets a new selector, which lays the line out from the
    // start.
    for (const char* name : {"Al", "Robin", "WWWWWWWW"}) {
        datas()->setPlayerName(name);
        ZvSceneSelector* selector = openSelector();
        auto [nameLeft, nameRight] = spanOf(selector->getNameLabel());
        auto [editLeft, editRight] = spanOf(selector->getEditNameButton());
        auto [signLeft, signRight] = spanOf(selector->getLevelSign());
        auto [levelLeft, levelRight] = spanOf(selector->getLevelLabel());
        EXPECT_LT(nameLeft, nameRight) << name;
        EXPECT_GE(editLeft, nameRight) << name << ": the button covers the end of the name";
        EXPECT_GE(signLeft, editRight) << name << ": the button covers \"Lv.\"";
        EXPECT_GE(levelLeft, signRight) << name;
        EXPECT_LT(levelRight - nameLeft, 420) << name << ": the line stays on the panel";
    }
}

TEST_F(ZvSceneSelectorTest, BackReturnsToTheMainMenu) {
    openSelector();
    pressBack();
    // Lets the scene switch asked for by the key take place before the current scene is read.
    step();
    EXPECT_NE(dynamic_cast<ZvMainScene*>(SceneManager::getInstance()->getCurrentScene()), nullptr);
}

}  // namespace

namespace {

TEST_F(ZvSceneSelectorTest, AnOldSelectorGoingAwayLeavesTheNewOnesBoxes) {
    ZvSceneSelector* first = openSelector();
    first->retain();  // the old selector outlives the switch, as a scene on its way out does
    ZvSceneSelector* second = openSelector();
    // The old selector goes away after the new one has entered its boxes in the shared stage
    // records. If its teardown cleared those records without looking whose boxes they hold,
    // boxOf(0) would be null here and the new scene would have lost its buttons.
    first->release();
    ASSERT_NE(boxOf(0), nullptr);
    EXPECT_TRUE(second->getSelectMarker()->getParent() == boxOf(0));
}

}  // namespace
