/*
 * Runs the main menu under the SceneManager and checks where its buttons lead: to the stage
 * selector, to a battle in free mode, to the settings overlay or to the quit question. Each way
 * out is taken with a tap or the back key, then time is run until the switch or the overlay has
 * come, and the current scene is looked at by its type. The rest covers the picture sheet chosen
 * by language, the rule that nothing else opens once a game is on its way, and the sheep's hiding
 * places.
 */
#include "scenes/ZvMainScene.h"

#include <gtest/gtest.h>

#include "app/SceneManager.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/MenuItemSprite.h"
#include "scenes/ZvSceneSelector.h"
#include "scenes/ZvSettingsScene.h"
#include "tests/scenes/MenuFixture.h"
#include "ui/ZvAlertDlg.h"

namespace {

class ZvMainSceneTest : public meadow::testing::MenuFixture {
  protected:
    ZvMainScene* openMenu() {
        SceneManager::getInstance()->gotoScene(ZvMainScene::create(nullptr));
        step();
        runSeconds(1.2f);  // the play buttons have popped up
        return current<ZvMainScene>();
    }

  public:
    // Public, like pressBack, because the table of cases calls both through a ZvMainSceneTest
    // pointer, and a test class derived from it may not reach protected members that way.
    void tapOn(const lark::Node* node) { tap(centreOf(node)); }
    using MenuFixture::pressBack;

  protected:
    // Null when the running scene is of another type, so the tests use it both to fetch a scene
    // and to ask which one is showing.
    template <typename SceneClass>
    static SceneClass* current() {
        return dynamic_cast<SceneClass*>(SceneManager::getInstance()->getCurrentScene());
    }
};

TEST_F(ZvMainSceneTest, LanguageChoosesTheSheetAndThePictureNames) {
    EXPECT_STREQ(ZvMainScene::languageSheet(LANGUAGE_ENGLISH), "tpLanEn.plist");
    EXPECT_STREQ(ZvMainScene::languageSheet(LANGUAGE_CHINESE), "tpLanCn.plist");
    // Japanese has no sheet of its own here and takes the English one.
    EXPECT_STREQ(ZvMainScene::languageSheet(LANGUAGE_JAPANESE), "tpLanEn.plist");

    // Has to come before the menu is opened, since the menu loads its sheet while it is being
    // built.
    datas()->setCurLanguage(LANGUAGE_CHINESE);
    openMenu();
    lark::SpriteFrameCache* frames = lark::SpriteFrameCache::getInstance();
    EXPECT_TRUE(frames->isSpriteFramesWithFileLoaded("tpLanCn.plist"));
    EXPECT_FALSE(frames->isSpriteFramesWithFileLoaded("tpLanEn.plist"));
    EXPECT_NE(frames->getSpriteFrameByName("ms_title_meadow_cn.png"), nullptr);
}

TEST_F(ZvMainSceneTest, StoryLeadsToTheStageSelector) {
    ZvMainScene* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    // Starts from the other mode, so the stage mode found below must have been set by the tap.
    datas()->setCurGameMode(GAME_MODE_FREE);
    tap(centreOf(menu->getStoryButton()));
    runSeconds(0.5f);
    EXPECT_EQ(datas()->getCurGameMode(), GAME_MODE_STAGE);
    EXPECT_NE(current<ZvSceneSelector>(), nullptr);
}

TEST_F(ZvMainSceneTest, NothingElseOpensWhileTheMenuIsOnItsWayToAGame) {
    struct Case {
        const char* name;
        void (*press)(ZvMainSceneTest*, ZvMainScene*);
    };
    const Case cases[] = {
        {"settings", [](ZvMainSceneTest* t, ZvMainScene* m) { t->tapOn(m->getSettingButton()); }},
        {"leaderboard",
         [](ZvMainSceneTest* t, ZvMainScene* m) { t->tapOn(m->getLeaderboardButton()); }},
        {"bag", [](ZvMainSceneTest* t, ZvMainScene* m) { t->tapOn(m->getBagButton()); }},
        {"shop", [](ZvMainSceneTest* t, ZvMainScene* m) { t->tapOn(m->getShopButton()); }},
        {"free shoot",
         [](ZvMainSceneTest* t, ZvMainScene* m) { t->tapOn(m->getFreeShootButton()); }},
        {"back key", [](ZvMainSceneTest* t, ZvMainScene*) { t->pressBack(); }},
    };
    for (const Case& c : cases) {
        // The case before ended in the stage selector, so each one needs a menu of its own.
        ZvMainScene* menu = openMenu();
        ASSERT_NE(menu, nullptr);
        tapOn(menu->getStoryButton());
        step(2);
        // Counted after the story tap, so whatever that tap added is already included. An overlay
        // or a question would be a further child.
        const size_t children = menu->getChildrenCount();
        c.press(this, menu);
        step(6);  // still pulsing: the switch comes 0.3 s after the tap
        ASSERT_EQ(current<ZvMainScene>(), menu) << c.name;
        EXPECT_EQ(menu->getChildrenCount(), children) << c.name << " opened over the menu";
        runSeconds(0.5f);
        EXPECT_NE(current<ZvSceneSelector>(), nullptr) << c.name;
        // Catches a second tap that opens nothing but still changes the mode, as the free shoot
        // button could.
        EXPECT_EQ(datas()->getCurGameMode(), GAME_MODE_STAGE) << c.name;
    }
}

TEST_F(ZvMainSceneTest, FreeShootStartsTheBattleInFreeMode) {
    ZvMainScene* menu = openMenu();
    tap(centreOf(menu->getFreeShootButton()));
    runSeconds(0.5f);
    EXPECT_EQ(datas()->getCurGameMode(), GAME_MODE_FREE);
    EXPECT_EQ(current<ZvMainScene>(), nullptr);
    // Not the selector either: free mode goes straight on without a stage being chosen.
    EXPECT_EQ(current<ZvSceneSelector>(), nullptr);
}

TEST_F(ZvMainSceneTest, SettingsAreMadeOnceAndALanguageChangeRebuildsTheMenu) {
    datas()->setCurLanguage(LANGUAGE_ENGLISH);
    ZvMainScene* menu = openMenu();
    tap(centreOf(menu->getSettingButton()));
    runSeconds(0.3f);
    // Kept to compare with the overlay of the second opening, which must be the same object.
    ZvSettingsScene* settings = menu->getSettingsLayer();
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(menu->getKeyListener()->isEnabled()) << "the overlay has the back key";
    pressBack();
    runSeconds(0.3f);
    EXPECT_EQ(current<ZvMainScene>(), menu) << "closing without a change keeps the menu";
    EXPECT_TRUE(menu->getKeyListener()->isEnabled());

    tap(centreOf(menu->getSettingButton()));
    runSeconds(0.3f);
    EXPECT_EQ(menu->getSettingsLayer(), settings) << "the same overlay again";
    tap(centreOf(settings->getChineseItem()));
    // Choosing the language alone does not replace the menu; the rebuild comes with the closing,
    // so a new ZvMainScene is running afterwards.
    tap(centreOf(settings->getCloseItem()));
    runSeconds(0.3f);
    step();
    ZvMainScene* rebuilt = current<ZvMainScene>();
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_NE(rebuilt, menu);
    EXPECT_TRUE(
        lark::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded("tpLanCn.plist"));
}

TEST_F(ZvMainSceneTest, BackAsksAndNoKeepsTheMenu) {
    ZvMainScene* menu = openMenu();
    pressBack();
    runSeconds(0.3f);
    EXPECT_FALSE(menu->getKeyListener()->isEnabled());
    pressBack();  // the question hears it: "no"
    runSeconds(0.3f);
    EXPECT_FALSE(director()->isEnded());
    EXPECT_TRUE(menu->getKeyListener()->isEnabled());
    // Gives the answer directly, with 1 for yes, and the game ends at once.
    menu->onQuitConfirm(1);
    EXPECT_TRUE(director()->isEnded());
}

TEST_F(ZvMainSceneTest, TheSheepPeeksFromAHidingPlace) {
    ZvMainScene* menu = openMenu();
    lark::Vec2 at = menu->getSheep()->getPosition();
    const lark::Vec2 spots[] = {{300, 440}, {320, 450}, {340, 460}};
    // The place is one of three, so any of them is accepted, with half a unit of tolerance for
    // rounding.
    bool hidden = std::any_of(std::begin(spots), std::end(spots),
                              [&](lark::Vec2 s) { return s.distance(at) < 0.5f; });
    EXPECT_TRUE(hidden) << at.x << "," << at.y;
    runSeconds(3.1f);  // the longest wait before peeking is over
    // Compared with its own starting place and not with a fixed target, since that depends on the
    // spot it hid in.
    EXPECT_GT(menu->getSheep()->getPosition().distance(at), 1.0f);
}

}  // namespace
