/*
 * Drives a pause page laid over a test scene and checks what it leaves behind: the stored
 * settings, the choice read after closing, and the key listener of whoever opened it. The fixture
 * is itself the page's delegate, so dismissals counts the closings. Its constructor opens the page
 * and runs 0.3 s, so a test body starts with the page up; a test that closes the page has to show
 * it again before it can close it a second time.
 */
#include "scenes/ZvPauseScene.h"

#include <gtest/gtest.h>

#include "engine/event/EventListenerKeyboard.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/Slider.h"
#include "platform/ZvSound.h"
#include "scenes/ZvSettingsScene.h"
#include "tests/scenes/MenuFixture.h"

namespace {

class ZvPauseSceneTest : public meadow::testing::MenuFixture, public ZvPauseSceneDelegate {
  protected:
    ZvPauseSceneTest() {
        pause = ZvPauseScene::create();
        pause->setDelegate(this);
        scene->addChild(pause, 999);
        pause->showPauseScene(nullptr);
        runSeconds(0.3f);
    }
    void pauseSceneDismissed() override { ++dismissals; }

    ZvPauseScene* pause = nullptr;
    int dismissals = 0;
};

TEST_F(ZvPauseSceneTest, TheSettingsPanelSetsTheAimingSpeedWithoutTheLanguage) {
    ZvSettingsScene* panel = pause->getSettingsPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isEmbedded());
    EXPECT_FALSE(panel->getEnglishItem()->isVisible());
    lark::Slider* slider = panel->getSlider();
    // The right end at half height is the full end of the bar, so the tap must give 100. It is
    // read from the page and from the stored data, since the page could hold the value without
    // saving it.
    tap(slider->convertToWorldSpace(
        lark::Vec2(slider->getContentSize().width, slider->getContentSize().height / 2)));
    EXPECT_FLOAT_EQ(pause->getCurHandlingRatio(), 100);
    EXPECT_FLOAT_EQ(datas()->getHandlingRatio(), 100) << "the battle reads it when it resumes";
    EXPECT_EQ(dismissals, 0) << "touching the panel does not close the pause";
}

TEST_F(ZvPauseSceneTest, MusicOffStopsTheTrackAndOnStartsItAgain) {
    datas()->setIsMusic(true);
    // A track must be playing before it is switched off: the last check wants this same BGM_STAGE
    // back, not just some music.
    ZvSound::getInstance()->playSoundBackground(BGM_STAGE);
    lark::MenuItemSprite* music = pause->getSettingsPanel()->getMusicItem();
    tap(centreOf(music));
    EXPECT_FALSE(datas()->getIsMusic());
    EXPECT_FALSE(ZvSound::getInstance()->isPlaySound());
    tap(centreOf(music));
    EXPECT_TRUE(ZvSound::getInstance()->isPlaySound());
    EXPECT_EQ(ZvSound::getInstance()->getMusicType(), BGM_STAGE) << "the battle's own track";
}

TEST_F(ZvPauseSceneTest, TheBackKeyContinues) {
    // Preset to another choice, so that CONTINUE at the end can only have come from the back key.
    pause->choice = PAUSE_CHOICE_MENU;
    pressBack();
    runSeconds(0.3f);
    EXPECT_EQ(dismissals, 1);
    EXPECT_EQ(pause->choice, PAUSE_CHOICE_CONTINUE);
}

TEST_F(ZvPauseSceneTest, TheFirstChoiceHoldsWhileTheDialogShrinks) {
    // Plain functions rather than member pointers: g++ 12's -O0 vptr check of a call through a
    // member pointer reads `this` from a register it never set (the sanitizer build crashed).
    using Press = void (*)(ZvPauseScene*);
    const Press pressContinue = [](ZvPauseScene* page) { page->menuContinueCallback(nullptr); };
    const Press pressReplay = [](ZvPauseScene* page) { page->menuReplayCallback(nullptr); };
    const Press pressMenu = [](ZvPauseScene* page) { page->menuBackToMenuCallback(nullptr); };
    struct Case {
        const char* name;
        Press first;
        Press second;
        int choice;
    };
    const Case cases[] = {
        {"continue, then menu", pressContinue, pressMenu, PAUSE_CHOICE_CONTINUE},
        {"replay, then menu", pressReplay, pressMenu, PAUSE_CHOICE_REPLAY},
        {"menu, then replay", pressMenu, pressReplay, PAUSE_CHOICE_MENU},
    };
    for (const Case& c : cases) {
        pause->showPauseScene(nullptr);
        runSeconds(0.3f);
        // Zeroed after the page is shown again, so each case expects exactly one closing of its
        // own.
        dismissals = 0;
        c.first(pause);
        // The second press comes while the first is still closing the page. It may neither replace
        // the choice nor cause a second dismissal.
        step(3);
        c.second(pause);
        runSeconds(0.3f);
        EXPECT_EQ(dismissals, 1) << c.name;
        EXPECT_EQ(pause->choice, c.choice) << c.name;
    }
}

}  // namespace

TEST_F(ZvPauseSceneTest, TheOpenersBackKeyIsHeldOffWhileShownAndKeptAlive) {
    // The battle's key listener, switched off while the pause is up and on again after it.
    pressBack();
    runSeconds(0.3f);
    // The fixture opened the page without a listener, so that showing is closed first. It accounts
    // for 1 dismissal, hence 2 at the end.
    ASSERT_EQ(dismissals, 1);
    auto* opener = lark::EventListenerKeyboard::create();
    // This is the test's own reference. It is given up while the page is still shown, so from then
    // on the page itself must keep the listener alive to switch it back on.
    opener->retain();
    pause->showPauseScene(opener);
    runSeconds(0.3f);
    EXPECT_FALSE(opener->isEnabled());
    EXPECT_GT(opener->getReferenceCount(), 1u) << "the pause holds the listener it switches";
    opener->release();  // the battle lets go of it meanwhile
    pressBack();
    runSeconds(0.3f);
    EXPECT_EQ(dismissals, 2);
    EXPECT_TRUE(opener->isEnabled());
}
