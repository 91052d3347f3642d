/*
 * Builds the settings controls once, in one of two forms chosen by the mode, and writes a tap or
 * drag straight to ZvGameDatas, redrawing the button from the value read back. The dialog form
 * starts hidden: showSettingsScene opens it and notes the current language, hideSettingsScene
 * plays the shrink, and hideSettingsSceneOver then releases the input and tells the delegate. The
 * embedded form has neither frame nor overlay input, and its show and hide calls return at once. A
 * language change also swaps the sprite sheet from which the dialog's title picture is cut.
 */
#include "scenes/ZvSettingsScene.h"

#include "engine/render/Scale9Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/Slider.h"
#include "platform/ZvSound.h"
#include "save/ZvGameDatas.h"
#include "scenes/ZvMainScene.h"
#include "ui/ZvDialogFrame.h"
#include "ui/ZvOverlayInput.h"

namespace {
const lark::Size DIALOG_SIZE(610, 440);
constexpr float CONTENT_WIDTH = 480.0f;
constexpr float DIALOG_CONTENT_HEIGHT = 280.0f;
// Controls are placed from half the content height, so the 40 points less than in the dialog set
// them 20 points lower against the centre: the toggles stand at 120 - 74 = 46 here, at 140 - 74 =
// 66 in the dialog.
constexpr float EMBEDDED_CONTENT_HEIGHT = 240.0f;
constexpr const char* TITLE_FRAME = "txt_st_settings.png";

void playClick() {
    ZvSound::getInstance()->playGameSound("sounds/se_click");
}
ZvGameDatas* datas() {
    return ZvGameDatas::getInstance();
}
// Anything but Chinese counts as English here, so the answer is one of the two known languages for
// whatever value was stored.
int otherLanguage(int language) {
    return language == LANGUAGE_CHINESE ? LANGUAGE_ENGLISH : LANGUAGE_CHINESE;
}
// Both language sheets name their pictures alike and the sheet added last is the one handed
// out: the language's own sheet goes in front of the other.
void useLanguageSheet(int language) {
    lark::SpriteFrameCache* frames = lark::SpriteFrameCache::getInstance();
    frames->removeSpriteFramesFromFile(ZvMainScene::languageSheet(otherLanguage(language)));
    frames->addSpriteFramesWithFile(ZvMainScene::languageSheet(language));
}
// The other language's picture is read while the dialog is open, so that switching to it
// draws the new title in the next frame without waiting for the picture's decode.
void warmOtherLanguageSheet() {
    lark::SpriteFrameCache* frames = lark::SpriteFrameCache::getInstance();
    const char* other = ZvMainScene::languageSheet(otherLanguage(datas()->getCurLanguage()));
    // A sheet that is already loaded is left alone, as going on would end by removing frames that
    // were put there for use.
    if (frames->isSpriteFramesWithFileLoaded(other)) {
        return;
    }
    // Its frames go again at once; its picture stays in the texture cache.
    frames->addSpriteFramesWithFile(other);
    // Left in, this sheet would be the one added last and would answer for the names both sheets
    // share, showing the wrong language.
    frames->removeSpriteFramesFromFile(other);
}
}  // namespace

// Returns an autoreleased scene, so the caller has to add it to a parent or retain it; null if the
// set-up fails.
ZvSettingsScene* ZvSettingsScene::create(int mode) {
    auto* scene = new ZvSettingsScene();
    if (!scene->initWithMode(mode)) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

ZvSettingsScene::~ZvSettingsScene() {
    // The input helper is not a node in the tree, so it is deleted by hand; in the embedded form
    // it is still null and the delete does nothing.
    delete input;
}

bool ZvSettingsScene::initWithMode(int value) {
    if (!init()) {
        return false;
    }
    // Stored before anything else is built, because isEmbedded() reads it and decides the branches
    // below.
    mode = value;
    float contentHeight = isEmbedded() ? EMBEDDED_CONTENT_HEIGHT : DIALOG_CONTENT_HEIGHT;
    contentNode = lark::Node::create();
    contentNode->setContentSize(lark::Size(CONTENT_WIDTH, contentHeight));
    if (isEmbedded()) {
        // Inside the pause overlay the panel sits where the overlay places this layer.
        setIgnoreAnchorPointForPosition(false);
        setAnchorPoint(lark::Vec2(0.5f, 0.5f));
        // With a size of zero the anchor shifts nothing, so the background and the controls, laid
        // out around (0, 0), are centred on the layer's own position.
        setContentSize(lark::Size::ZERO);
        lark::Scale9Sprite* background = lark::Scale9Sprite::createWithSpriteFrameName(
            "cm_ctl_box_bg01.png", lark::Rect(40, 40, 20, 20));
        background->setContentSize(lark::Size(CONTENT_WIDTH, EMBEDDED_CONTENT_HEIGHT));
        background->setAnchorPoint(lark::Vec2(0.5f, 0.5f));
        addChild(background, 0);
        addChild(contentNode, 1);
    } else {
        buildDialogFrame();
    }
    buildControls(contentHeight);
    updateBtnStates();
    if (isEmbedded()) {
        // The language buttons exist in both forms and are merely hidden here, so updateBtnStates
        // can set them without null checks.
        englishItem->setVisible(false);
        chineseItem->setVisible(false);
    } else {
        input = new ZvOverlayInput();
        input->attach(this, [this] { backKeyPressed(); });
        setVisible(false);
    }
    return true;
}

void ZvSettingsScene::buildDialogFrame() {
    ZvDialogFrame::addDimLayer(this, ZvDialogFrame::SETTINGS_DIM_ALPHA, 0);

    lark::Director* director = lark::Director::getInstance();
    lark::Size visible = director->getVisibleSize();
    dialogNode = lark::Node::create();
    dialogNode->setContentSize(DIALOG_SIZE);
    dialogNode->setPosition(director->getVisibleOrigin() +
                            lark::Vec2(visible.width / 2, visible.height / 2));
    addChild(dialogNode, 1);
    ZvDialogFrame::addPanel(dialogNode, DIALOG_SIZE, 1);
    lark::Sprite* ribbon = ZvDialogFrame::addRibbon(dialogNode, DIALOG_SIZE.height, TITLE_FRAME, 1);
    // Relies on addRibbon adding the caption as the ribbon's first child. It is kept so that
    // switchLanguage can change its picture, and stays null in the embedded form.
    title = static_cast<lark::Sprite*>(ribbon->getChildren().front());
    closeItem = ZvDialogFrame::addCloseButton(
        dialogNode, DIALOG_SIZE, [this](lark::Ref* sender) { menuBtnCloseCallback(sender); }, 2);
    dialogNode->addChild(contentNode, 2);
}

// Positions count from the centre of the content node, and h is its height. With h = 280 the
// toggles are at y 66, the slider at -20 and the language buttons at -100.
void ZvSettingsScene::buildControls(float h) {
    auto item = [this](const char* normal, const char* selected, lark::Vec2 at,
                       void (ZvSettingsScene::*handler)(lark::Ref*)) {
        lark::MenuItemSprite* made = ZvDialogFrame::createItem(
            normal, selected, "", [this, handler](lark::Ref* sender) { (this->*handler)(sender); });
        made->setPosition(at);
        return made;
    };
    // Four toggles in a row, 115 points apart: sound, music, vibration, screen motion.
    soundItem = item("cm_btn_sound_on.png", "cm_btn_sound.png", lark::Vec2(-172.5f, h / 2 - 74),
                     &ZvSettingsScene::menuSoundCallback);
    musicItem = item("cm_btn_music_on.png", "cm_btn_music.png", lark::Vec2(-57.5f, h / 2 - 74),
                     &ZvSettingsScene::menuMusicCallback);
    vibrateItem = item("cm_btn_vibrate_on.png", "cm_btn_vibrate.png", lark::Vec2(57.5f, h / 2 - 74),
                       &ZvSettingsScene::menuVibrateCallback);
    motionItem = item("cm_btn_motion_on.png", "cm_btn_motion.png", lark::Vec2(172.5f, h / 2 - 74),
                      &ZvSettingsScene::menuMotionCallback);
    englishItem = item("cm_rad_english.png", "cm_rad_english_on.png", lark::Vec2(-100, h / 2 - 240),
                       &ZvSettingsScene::menuEnglishCallback);
    chineseItem = item("cm_rad_chinese.png", "cm_rad_chinese_on.png", lark::Vec2(100, h / 2 - 240),
                       &ZvSettingsScene::menuChineseCallback);
    lark::Menu* menu = lark::Menu::create();
    menu->setPosition(lark::Vec2::ZERO);
    for (lark::MenuItemSprite* made :
         {soundItem, musicItem, vibrateItem, motionItem, englishItem, chineseItem}) {
        menu->addChild(made);
    }
    contentNode->addChild(menu, 1);

    lark::Sprite* icon = lark::Sprite::createWithSpriteFrameName("cm_icon_aimspeed.png");
    icon->setPosition(lark::Vec2(-185, h / 2 - 160));
    contentNode->addChild(icon, 1);
    slider = lark::Slider::create("cm_propbar01_bg.png", "cm_propbar01_fg.png",
                                  "cm_slider_handle.png", "cm_slider_handle_on.png");
    slider->setPosition(lark::Vec2(35, h / 2 - 160));
    // The stored ratio loses its fraction here: 62.7 is shown as 62. It is set before the listener
    // is attached, so filling it in is not taken for a drag.
    slider->setPercent(int(datas()->getHandlingRatio()));
    slider->addEventListener([this](lark::Ref* sender, lark::Slider::EventType type) {
        if (type == lark::Slider::EventType::ON_PERCENTAGE_CHANGED) {
            sliderEvent(sender);
        }
    });
    contentNode->addChild(slider, 1);
}

// On is drawn with the item's selected picture, which is the second name passed for it in
// buildControls.
void ZvSettingsScene::showOn(lark::MenuItemSprite* item, bool on) {
    if (on) {
        item->selected();
    } else {
        item->unselected();
    }
}

void ZvSettingsScene::updateBtnStates() {
    ZvGameDatas* d = datas();
    showOn(soundItem, d->getIsSound());
    showOn(musicItem, d->getIsMusic());
    showOn(vibrateItem, d->getIsVibrate());
    showOn(motionItem, d->getIsMotionEffects());
    // Both language buttons follow from this one test, so exactly one of them is lit.
    bool chinese = d->getCurLanguage() == LANGUAGE_CHINESE;
    showOn(englishItem, !chinese);
    showOn(chineseItem, chinese);
}

float ZvSettingsScene::getCurHandlingRatio() const {
    return float(slider->getPercent());
}

// The click is requested before the setting flips; the vibration and motion toggles follow the
// same steps.
void ZvSettingsScene::menuSoundCallback(lark::Ref*) {
    playClick();
    datas()->setIsSound(!datas()->getIsSound());
    showOn(soundItem, datas()->getIsSound());
}

void ZvSettingsScene::menuVibrateCallback(lark::Ref*) {
    playClick();
    datas()->setIsVibrate(!datas()->getIsVibrate());
    showOn(vibrateItem, datas()->getIsVibrate());
}

void ZvSettingsScene::menuMotionCallback(lark::Ref*) {
    playClick();
    datas()->setIsMotionEffects(!datas()->getIsMotionEffects());
    showOn(motionItem, datas()->getIsMotionEffects());
}

void ZvSettingsScene::menuMusicCallback(lark::Ref*) {
    playClick();
    ZvSound* sound = ZvSound::getInstance();
    if (datas()->getIsMusic()) {
        datas()->setIsMusic(false);
        showOn(musicItem, false);
        sound->stopSoundBackground();
    } else {
        // The setting is switched on before the track is started, so a player that asks for it
        // finds music allowed. The track is the type the sound object currently holds.
        datas()->setIsMusic(true);
        showOn(musicItem, true);
        sound->playSoundBackground(sound->getMusicType());
    }
}

void ZvSettingsScene::menuEnglishCallback(lark::Ref*) {
    playClick();
    switchLanguage(LANGUAGE_ENGLISH);
}

void ZvSettingsScene::menuChineseCallback(lark::Ref*) {
    playClick();
    switchLanguage(LANGUAGE_CHINESE);
}

// The title is a picture of the language sheet: it is cut again from the new language's sheet,
// or it showed the old language until the menu behind was rebuilt on closing.
void ZvSettingsScene::switchLanguage(int language) {
    // A tap on the current language skips the sheet swap but still redraws both buttons below. The
    // sheet has to be swapped before the title is set, because the frame name is the same in both
    // languages.
    if (datas()->getCurLanguage() != language) {
        datas()->setCurLanguage(language);
        useLanguageSheet(language);
        if (title) {
            title->setSpriteFrame(TITLE_FRAME);
        }
    }
    updateBtnStates();
}

void ZvSettingsScene::sliderEvent(lark::Ref*) {
    datas()->setHandlingRatio(float(slider->getPercent()));
}

void ZvSettingsScene::menuBtnCloseCallback(lark::Ref*) {
    playClick();
    hideSettingsScene();
}

void ZvSettingsScene::backKeyPressed() {
    if (!isEmbedded()) {
        menuBtnCloseCallback(nullptr);
    }
}

void ZvSettingsScene::showSettingsScene(lark::EventListenerKeyboard* parentListener) {
    if (isEmbedded()) {
        return;
    }
    languageChanged = false;
    // Kept for the comparison on closing, which is what isLanguageChanged() reports.
    languageAtShow = datas()->getCurLanguage();
    setVisible(true);
    input->open(parentListener);
    warmOtherLanguageSheet();
    ZvDialogFrame::popIn(dialogNode);
    // After a close the flag stays set, so further hide calls do nothing until the dialog is shown
    // again.
    hiding = false;
    updateBtnStates();
}

// The first call wins: a second tap during the shrink would otherwise start it again and tell the
// delegate twice.
void ZvSettingsScene::hideSettingsScene() {
    if (isEmbedded() || hiding) {
        return;
    }
    hiding = true;
    ZvDialogFrame::shrinkAway(dialogNode, [this] { hideSettingsSceneOver(); });
}

void ZvSettingsScene::hideSettingsSceneOver() {
    if (isEmbedded()) {
        return;
    }
    input->close();
    setVisible(false);
    // Compares the two ends, not the taps between: English to Chinese and back to English counts
    // as unchanged. It is set before the delegate is called, which may ask for it.
    languageChanged = languageAtShow != datas()->getCurLanguage();
    datas()->setHandlingRatio(getCurHandlingRatio());
    if (delegate) {
        delegate->settingsSceneDismissed();
    }
}
