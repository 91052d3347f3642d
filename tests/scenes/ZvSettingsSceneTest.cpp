/*
 * Checks the settings in both modes: a dialog that opens, closes and reports to its delegate, and
 * an embedded panel that stays up inside another page. The fixture is the delegate and counts
 * closings, while a separate back key listener plays the page underneath and counts the presses
 * that reach it. openDialog hands that listener to the dialog, which must keep it quiet until the
 * closing has ended. Most checks read both the stored data and the widgets, because a tap has to
 * change the two together.
 */
#include "scenes/ZvSettingsScene.h"

#include <gtest/gtest.h>

#include "engine/event/EventListenerKeyboard.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/TextureCache.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/Slider.h"
#include "tests/scenes/MenuFixture.h"
#include "ui/ZvOverlayInput.h"

namespace {

class ZvSettingsSceneTest : public meadow::testing::MenuFixture, public ZvSettingsSceneDelegate {
  protected:
    ZvSettingsSceneTest() {
        // Listens from the start, as a page below the dialog would. If the dialog failed to switch
        // it off, openerBacks would count presses meant for the dialog.
        opener = ZvOverlayInput::createBackKeyListener(scene, [this] { ++openerBacks; });
    }
    // Gives back a dialog that has been shown for 0.25 s. The scene keeps holding it after it
    // closes, so a test can go on reading the pointer and show the same dialog again.
    ZvSettingsScene* openDialog() {
        ZvSettingsScene* settings = ZvSettingsScene::create(ZvSettingsScene::MODE_DIALOG);
        settings->setDelegate(this);
        scene->addChild(settings, 100);
        settings->showSettingsScene(opener);
        runSeconds(0.25f);
        return settings;
    }
    void settingsSceneDismissed() override { ++dismissals; }

    lark::EventListenerKeyboard* opener = nullptr;
    int openerBacks = 0;
    int dismissals = 0;
};

TEST_F(ZvSettingsSceneTest, TogglesFlipTheSettingsAndShowThem) {
    datas()->setIsSound(true);
    // Vibration starts off while the other two start on, so the flip is checked in both
    // directions.
    datas()->setIsVibrate(false);
    datas()->setIsMotionEffects(true);
    ZvSettingsScene* settings = openDialog();
    EXPECT_TRUE(settings->getSoundItem()->isSelected()) << "on shows the selected picture";
    EXPECT_FALSE(settings->getVibrateItem()->isSelected());
    EXPECT_TRUE(settings->getMotionItem()->isSelected());

    tap(centreOf(settings->getSoundItem()));
    tap(centreOf(settings->getVibrateItem()));
    tap(centreOf(settings->getMotionItem()));

    EXPECT_FALSE(datas()->getIsSound());
    EXPECT_TRUE(datas()->getIsVibrate());
    EXPECT_FALSE(datas()->getIsMotionEffects());
    EXPECT_FALSE(settings->getSoundItem()->isSelected());
    EXPECT_TRUE(settings->getVibrateItem()->isSelected());
    EXPECT_FALSE(settings->getMotionItem()->isSelected());
}

TEST_F(ZvSettingsSceneTest, LanguageChangedOnlyWhenItDiffersAtClosing) {
    datas()->setCurLanguage(LANGUAGE_ENGLISH);
    ZvSettingsScene* settings = openDialog();
    // The tap stores the language at once. isLanguageChanged instead goes by the language at
    // opening and at closing, so English to Chinese and back to English counts as no change.
    tap(centreOf(settings->getChineseItem()));
    EXPECT_EQ(datas()->getCurLanguage(), LANGUAGE_CHINESE);
    EXPECT_TRUE(settings->getChineseItem()->isSelected());
    EXPECT_FALSE(settings->getEnglishItem()->isSelected());
    tap(centreOf(settings->getEnglishItem()));
    tap(centreOf(settings->getCloseItem()));
    runSeconds(0.25f);
    EXPECT_EQ(dismissals, 1);
    EXPECT_FALSE(settings->isLanguageChanged()) << "there and back is no change";

    // A new showing compares afresh, now starting from English. This time the dialog is closed by
    // a direct call instead of its button, and the flag must be settled that way too.
    settings->showSettingsScene(opener);
    runSeconds(0.25f);
    tap(centreOf(settings->getChineseItem()));
    settings->hideSettingsScene();
    runSeconds(0.25f);
    EXPECT_TRUE(settings->isLanguageChanged());
}

TEST_F(ZvSettingsSceneTest, BackKeyClosesOnlyTheDialogAndOnce) {
    ZvSettingsScene* settings = openDialog();
    // Both presses are spent on the dialog: the first starts the closing and the second changes
    // nothing. Neither may reach the opener, or one key press would close the dialog and also act
    // on the page below.
    pressBack();
    pressBack();  // while closing
    runSeconds(0.25f);
    EXPECT_EQ(dismissals, 1);
    EXPECT_EQ(openerBacks, 0);
    EXPECT_FALSE(settings->isVisible());
    pressBack();
    EXPECT_EQ(openerBacks, 1) << "the opener hears the back key again";
    EXPECT_EQ(dismissals, 1);
}

TEST_F(ZvSettingsSceneTest, SliderSetsTheAimingSpeed) {
    datas()->setHandlingRatio(50);
    ZvSettingsScene* settings = openDialog();
    EXPECT_EQ(settings->getSlider()->getPercent(), 50);
    lark::Slider* slider = settings->getSlider();
    // The left end is the zero end of the bar. Starting from 50, the tap has to move both the
    // stored ratio and the dialog's own value to 0.
    lark::Vec2 left =
        slider->convertToWorldSpace(lark::Vec2(0, slider->getContentSize().height / 2));
    tap(left);
    EXPECT_FLOAT_EQ(datas()->getHandlingRatio(), 0);
    EXPECT_FLOAT_EQ(settings->getCurHandlingRatio(), 0);
}

TEST_F(ZvSettingsSceneTest, EmbeddedPanelHidesTheLanguageAndIgnoresBack) {
    ZvSettingsScene* panel = ZvSettingsScene::create(ZvSettingsScene::MODE_EMBEDDED);
    panel->setDelegate(this);
    scene->addChild(panel);
    step();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(panel->getEnglishItem()->isVisible());
    EXPECT_FALSE(panel->getChineseItem()->isVisible());
    // Two ways that could close a dialog, called directly. Embedded, neither may hide the panel or
    // report a dismissal, or the panel would vanish from the page that holds it.
    panel->backKeyPressed();
    panel->hideSettingsScene();
    runSeconds(0.25f);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(dismissals, 0);
}

// Both language sheets name the title alike: the title on the open dialog is cut again from the
// new language's sheet at the tap, and what the menu builds next comes from that sheet too.
TEST_F(ZvSettingsSceneTest, TheTitleShowsTheNewLanguageAtOnce) {
    datas()->setCurLanguage(LANGUAGE_ENGLISH);
    lark::SpriteFrameCache* frames = lark::SpriteFrameCache::getInstance();
    // As a menu in English has it, whatever tests ran before in this process.
    frames->removeSpriteFramesFromFile("tpLanCn.plist");
    // The picture has to go as well, or the read-ahead check below could pass on a texture left by
    // an earlier test.
    lark::TextureCache::getInstance()->removeTextureForKey("tpLanCn.png");
    // Gives the file name of the picture a sprite is cut from, that is, the path after its last
    // slash. Without a slash rfind returns npos, and npos + 1 wraps to 0, so the whole path is
    // kept. A frame without a texture gives an empty name.
    auto sheetOf = [](const lark::Sprite* sprite) {
        const lark::Texture2D* texture = sprite->getSpriteFrame()->getTexture();
        std::string path = texture ? texture->getPath() : "";
        return path.substr(path.rfind('/') + 1);
    };
    ZvSettingsScene* settings = openDialog();
    ASSERT_NE(settings->getTitle(), nullptr);
    EXPECT_EQ(sheetOf(settings->getTitle()), "tpLanEn.png");
    EXPECT_NE(lark::TextureCache::getInstance()->getTextureForKey("tpLanCn.png"), nullptr)
        << "the other language's picture is read ahead while the dialog is open";
    // Only the picture may be ready this early. The two sheets share frame names, so registering
    // the other sheet's frames now would mix Chinese pictures into an English page.
    EXPECT_FALSE(frames->isSpriteFramesWithFileLoaded("tpLanCn.plist"));

    struct Case {
        lark::MenuItemSprite* item;
        const char* picture;
        const char* sheet;
    };
    const Case cases[] = {{settings->getChineseItem(), "tpLanCn.png", "tpLanCn.plist"},
                          {settings->getChineseItem(), "tpLanCn.png", "tpLanCn.plist"},
                          {settings->getEnglishItem(), "tpLanEn.png", "tpLanEn.plist"}};
    // Chinese is tapped twice, since choosing the language already in use must leave its sheet in
    // place. The English tap then checks the way back.
    for (const Case& c : cases) {
        tap(centreOf(c.item));
        EXPECT_EQ(sheetOf(settings->getTitle()), c.picture) << "no frame drawn in between";
        // Exactly one sheet may hold the name. With both registered, a lookup by name could give
        // the old language.
        EXPECT_EQ(frames->getAtlasesHoldingFrame("txt_st_settings.png"),
                  std::vector<std::string>{c.sheet});
        EXPECT_EQ(frames->getSpriteFrameByName("txt_ps_paused.png")->getTexture(),
                  settings->getTitle()->getSpriteFrame()->getTexture())
            << "a page made next shows the same language";
    }
}

}  // namespace
