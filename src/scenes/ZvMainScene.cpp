/*
 * Runs the title screen: it loads the picture sheets, builds scenery and buttons, plays the
 * entrance and then answers presses. The two play buttons go through pulseThen, which blocks
 * input, plays a short pulse and switches scene. The other four open layers on top of this scene
 * and, like the quit question, are handed keyListener. A language change reported by the settings
 * layer replaces the whole scene, so that its sheets are read again.
 */
#include "scenes/ZvMainScene.h"

#include "app/SceneManager.h"
#include "app/ZvGameUtils.h"
#include "battle/MyMath.h"
#include "battle/ZvPlayScene.h"
#include "data/StringTable.h"
#include "data/ZvGameShared.h"
#include "engine/action/ActionEase.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/text/LabelBMFont.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "net/ZvLeaderboard.h"
#include "platform/ZvPlatforms.h"
#include "platform/ZvSound.h"
#include "save/ZvGameDatas.h"
#include "scenes/ZvInventoryScene.h"
#include "scenes/ZvSceneSelector.h"
#include "scenes/ZvSettingsScene.h"
#include "scenes/ZvStoreScene.h"
#include "ui/ZvAlertDlg.h"
#include "ui/ZvDialogFrame.h"
#include "ui/ZvGameFonts.h"
#include "ui/ZvInputHold.h"
#include "ui/ZvOverlayInput.h"

namespace {
// Names the sheep's loop; onShowUpSheep itself clears every action on the sheep and does not look
// for this tag.
constexpr int SHEEP_ACTION_TAG = 301;

// The sheep hides at spot and comes out by distance in the direction of angle, in degrees. The
// same angle also tilts it, so the two cannot be set apart.
struct HidingPlace {
    lark::Vec2 spot;
    float distance;
    float angle;
};
// Behind the left bush, the middle of the hedge and the right bush.
const HidingPlace HIDING_PLACES[] = {
    {{300, 440}, 160, 18},
    {{320, 450}, 160, 105},
    {{340, 460}, 130, 160},
};

void playClick() {
    ZvSound::getInstance()->playGameSound("sounds/se_click");
}

// Takes hundredths because the random source gives whole numbers: 150 and 300 give a time between
// 1.5 and 3 seconds.
float randomSeconds(int fromHundredths, int toHundredths) {
    return float(ZvGameUtils::getRandomInt(fromHundredths, toHundredths)) / 100.0f;
}

std::string localized(const char* base) {
    return ZvGameShared::getResNameML(base);
}
}  // namespace

ZvMainScene* ZvMainScene::create(void* data) {
    return createManaged<ZvMainScene>(data);
}

namespace {
// The data of a menu made by createAfterPreload.
int sheetsPreloaded = 0;
}  // namespace

// Passes the address of sheetsPreloaded as a marker. onCreate compares the address alone, so the
// variable's value has no meaning and other data, null included, leads to a fresh load.
ZvMainScene* ZvMainScene::createAfterPreload() {
    return createManaged<ZvMainScene>(&sheetsPreloaded);
}

// Any language other than Chinese gets the English sheet, so the result is never null.
const char* ZvMainScene::languageSheet(int language) {
    return language == LANGUAGE_CHINESE ? "tpLanCn.plist" : "tpLanEn.plist";
}

// The order matters: sprites are made from frames that loadSheets provides, playEntrance uses
// buttons made by buildButtons, and onShowUpSheep moves the sprite made by buildScenery. The key
// listener comes last, but the button handlers read the member when pressed, so they still pass
// the finished one.
void ZvMainScene::onCreate(void* data) {
    loadSheets(data == &sheetsPreloaded);
    buildScenery();
    buildButtons();
    playEntrance();
    onShowUpSheep();
    ZvSound::getInstance()->playSoundBackground(0);
    ZvPlatforms::getInstance()->setAdPos(1);
    ZvPlatforms::getInstance()->setAdView(true);
    keyListener = ZvOverlayInput::createBackKeyListener(this, [this] { backKeyPressed(); });
}

// The game and map resources are dropped on both paths. Only the sprite frames differ: after the
// splash they are kept, otherwise all of them are removed and the menu's own are loaded again.
void ZvMainScene::loadSheets(bool preloaded) {
    ZvGameShared* shared = ZvGameShared::getInstance();
    shared->clearGameResFile();
    shared->clearMapResFile();
    if (preloaded) {
        return;
    }
    lark::SpriteFrameCache::getInstance()->removeSpriteFrames();
    preloadSheets();
}

void ZvMainScene::preloadSheets() {
    lark::SpriteFrameCache* frames = lark::SpriteFrameCache::getInstance();
    // The language is read at the time of the call, so a menu made after a language change picks
    // up the new sheet.
    for (const char* sheet : {"tpMainScene.plist", "tpCommon.plist", "tpSelectScene.plist",
                              languageSheet(ZvGameDatas::getInstance()->getCurLanguage())}) {
        frames->addSpriteFramesWithFile(sheet);
    }
}

void ZvMainScene::buildScenery() {
    float w = lark::Director::getInstance()->getWinSize().width;
    lark::Sprite* background = lark::Sprite::createWithSpriteFrameName("ms_bg_01.png");
    background->setAnchorPoint(lark::Vec2(0.5f, 0));
    background->setPosition(lark::Vec2(w / 2, 0));
    background->setScale(2.0f);
    addChild(background, 0);

    sheep = lark::Sprite::createWithSpriteFrameName("ms_sheep_1.png");
    sheep->setAnchorPoint(lark::Vec2(0.5f, 0.2f));
    sheep->setPosition(lark::Vec2(260, 560));
    addChild(sheep, 3);

    lark::Sprite* animals = lark::Sprite::createWithSpriteFrameName("ms_animals_group.png");
    animals->setPosition(lark::Vec2(w / 2, 480));
    addChild(animals, 5);
    lark::Sprite* foreground = lark::Sprite::createWithSpriteFrameName("ms_fg_parts_1.png");
    foreground->setAnchorPoint(lark::Vec2::ZERO);
    foreground->setPosition(lark::Vec2::ZERO);
    addChild(foreground, 6);

    // Both halves of the title travel 600 units and stop after 0.5 seconds, slowing towards the
    // end. The first is held by its right edge, ending 50 past the middle, and the second by its
    // left edge, ending 50 before it; their heights, 755 and 640, set them on two lines.
    auto slideIn = [this](const char* base, lark::Vec2 anchor, lark::Vec2 from, lark::Vec2 to) {
        lark::Sprite* half = lark::Sprite::createWithSpriteFrameName(localized(base));
        half->setAnchorPoint(anchor);
        half->setPosition(from);
        half->runAction(lark::EaseOut::create(lark::MoveTo::create(0.5f, to), 3.0f));
        addChild(half, 8);
        return half;
    };
    titleWord = slideIn("ms_title_meadow", lark::Vec2(1, 0), lark::Vec2(w / 2 + 50 - 600, 755),
                        lark::Vec2(w / 2 + 50, 755));
    titleArcher = slideIn("ms_title_archer", lark::Vec2(0, 0), lark::Vec2(w / 2 - 50 + 600, 640),
                          lark::Vec2(w / 2 - 50, 640));

    std::string version = "Meadow Archer  2026  v" + ZvPlatforms::getInstance()->getAppVersion();
    versionLabel = ZvGameFonts::createLabel(version);
    versionLabel->setAnchorPoint(lark::Vec2(0.5f, 0.5f));
    versionLabel->setPosition(lark::Vec2(w / 2, 20));
    addChild(versionLabel, 10);
}

// Bag and shop are measured from the right edge, mirroring leaderboard and settings on the left.
// With a width of 720 they stand at 510 and 640, against 210 and 80.
void ZvMainScene::buildButtons() {
    float w = lark::Director::getInstance()->getWinSize().width;
    auto button = [](const char* normal, const char* selected, lark::Vec2 at,
                     std::function<void(lark::Ref*)> handler) {
        lark::MenuItemSprite* item =
            ZvDialogFrame::createItem(normal, selected, normal, std::move(handler));
        item->setPosition(at);
        return item;
    };
    btnStory = button("ms_play_btn.png", "ms_play_btn.png", lark::Vec2(w / 2, 360),
                      [this](lark::Ref* s) { btnStoryModeClick(s); });
    ZvGameUtils::createBtnText(btnStory, localized("ms_txt_story").c_str());
    btnFreeShoot = button("ms_freeshoot_btn.png", "ms_freeshoot_btn.png", lark::Vec2(w / 2, 230),
                          [this](lark::Ref* s) { btnFreeModeClick(s); });
    ZvGameUtils::createBtnText(btnFreeShoot, localized("ms_txt_freeshoot").c_str());
    btnSetting = button("ms_btn_setting.png", "ms_btn_setting_on.png", lark::Vec2(80, 100),
                        [this](lark::Ref* s) { btnSettingClick(s); });
    btnLeaderboard = button("ms_btn_leaderboard.png", "ms_btn_leaderboard_on.png",
                            lark::Vec2(210, 100), [this](lark::Ref* s) { btnLeaderBoardClick(s); });
    btnBag = button("ms_btn_bag.png", "ms_btn_bag_on.png", lark::Vec2(w - 210, 100),
                    [this](lark::Ref* s) { btnInventoryClick(s); });
    btnShop = button("ms_btn_shop.png", "ms_btn_shop_on.png", lark::Vec2(w - 80, 100),
                     [this](lark::Ref* s) { btnShopClick(s); });
    lark::Menu* menu = lark::Menu::create();
    // With the menu at zero, the buttons' positions are scene coordinates.
    menu->setPosition(lark::Vec2::ZERO);
    for (lark::MenuItemSprite* item :
         {btnStory, btnFreeShoot, btnSetting, btnLeaderboard, btnBag, btnShop}) {
        menu->addChild(item);
    }
    addChild(menu, 9);
}

// The story button pops up at 0.5 seconds, when the title has arrived, and free shooting at 0.8,
// when the first pop of 0.3 has ended. Each starts at scale zero and sounds as its own delay runs
// out.
void ZvMainScene::playEntrance() {
    auto popAfter = [this](lark::MenuItemSprite* item, float delay) {
        item->setScale(0.0f);
        item->runAction(lark::Sequence::create(
            lark::DelayTime::create(delay), lark::CallFunc::create([this] { playPopSound(); }),
            lark::EaseBackOut::create(lark::ScaleTo::create(0.3f, 1.0f))));
    };
    popAfter(btnStory, 0.5f);
    popAfter(btnFreeShoot, 0.8f);
}

void ZvMainScene::playPopSound() {
    ZvSound::getInstance()->playGameSound("sounds/se_click");
}

// Plays one round of hiding, peeking and hiding again, then calls itself through the last step, so
// each round picks a new place and new pauses. A further hiding place also needs the upper bound
// of the random index raised.
void ZvMainScene::onShowUpSheep() {
    const HidingPlace& place = HIDING_PLACES[ZvGameUtils::getRandomInt(0, 2)];
    lark::Vec2 peek = place.spot + MyMath::getVectorBySpeedAndAngle(place.distance, place.angle);
    sheep->setVisible(true);
    sheep->setPosition(place.spot);
    // The tilt follows the direction of the peek: an angle of 18 gives 72, 105 gives -15 and 160
    // gives -70.
    sheep->setRotation(90.0f - place.angle);
    // Clears what is left of an earlier round, so that a call from elsewhere cannot leave two
    // loops moving the sheep.
    sheep->stopAllActions();
    lark::Action* loop = lark::Sequence::create(
        lark::DelayTime::create(randomSeconds(150, 300)), lark::MoveTo::create(0.8f, peek),
        lark::DelayTime::create(randomSeconds(150, 500)), lark::MoveTo::create(0.6f, place.spot),
        lark::DelayTime::create(randomSeconds(150, 300)),
        lark::CallFunc::create([this] { onShowUpSheep(); }));
    loop->setTag(SHEEP_ACTION_TAG);
    sheep->runAction(loop);
}

void ZvMainScene::pulseThen(lark::MenuItemSprite* button, std::function<void()> then) {
    // The menu is left once the pulse ends: nothing else may be pressed in between.
    ZvInputHold::holdOn(this, keyListener);
    // A press during the entrance may find the button half grown. Stopping the pop and restoring
    // full size lets the pulse start from 1.0, and keeps the pop from scaling the button at the
    // same time.
    button->stopAllActions();
    button->setScale(1.0f);
    button->runAction(lark::Sequence::create(
        lark::ScaleTo::create(0.2f, 0.9f), lark::ScaleTo::create(0.1f, 1.0f),
        lark::CallFunc::create([this, then = std::move(then)] {
            then();
            if (SceneManager::getInstance()->getCurrentScene() == this) {
                ZvInputHold::letGo(this);  // the next screen could not be made: the menu stays
            }
        })));
}

// The game mode is stored before the selector is created, so the new scene can already read it.
// Stage play goes through the selector, while free shooting goes straight to the play scene.
void ZvMainScene::btnStoryModeClick(lark::Ref*) {
    playClick();
    pulseThen(btnStory, [] {
        ZvGameDatas::getInstance()->setCurGameMode(GAME_MODE_STAGE);
        SceneManager::getInstance()->gotoScene(ZvSceneSelector::createSceneSelector(nullptr));
    });
}

void ZvMainScene::btnFreeModeClick(lark::Ref*) {
    playClick();
    pulseThen(btnFreeShoot, [] {
        ZvGameDatas::getInstance()->setCurGameMode(GAME_MODE_FREE);
        SceneManager::getInstance()->gotoScene(ZvPlayScene::createPlayScene());
    });
}

// The settings layer is made on the first press and shown again later, unlike the other three
// layers, which are created on each press. Its place at 100 is above them and the menu.
void ZvMainScene::btnSettingClick(lark::Ref*) {
    playClick();
    if (!settingsLayer) {
        settingsLayer = ZvSettingsScene::create(ZvSettingsScene::MODE_DIALOG);
        settingsLayer->setDelegate(this);
        addChild(settingsLayer, 100);
    }
    settingsLayer->showSettingsScene(keyListener);
}

// If no layer can be made, the press only gives its click; the same holds for bag and shop.
void ZvMainScene::btnLeaderBoardClick(lark::Ref*) {
    playClick();
    if (ZvLeaderboard* board = ZvLeaderboard::createSceneLayer(nullptr)) {
        addChild(board, 99);
        board->showScene(0, 1, 0, keyListener);
    }
}

void ZvMainScene::btnInventoryClick(lark::Ref*) {
    playClick();
    if (ZvInventoryScene* bag = ZvInventoryScene::createSceneLayer(nullptr)) {
        bag->showUpPage(keyListener);
        addChild(bag, 98);
    }
}

void ZvMainScene::btnShopClick(lark::Ref*) {
    playClick();
    if (ZvStoreScene* store = ZvStoreScene::createSceneLayer(nullptr)) {
        store->setDelegate(this);
        store->showStorePage(keyListener);
        addChild(store, 99);
    }
}

// A null data pointer forces the full load in loadSheets. Without a language change the menu
// simply stays as it is.
void ZvMainScene::settingsSceneDismissed() {
    if (settingsLayer && settingsLayer->isLanguageChanged()) {
        // Every picture and caption is loaded again in the new language.
        SceneManager::getInstance()->gotoScene(ZvMainScene::create(nullptr));
    }
}

void ZvMainScene::backKeyPressed() {
    ZvAlertDlg::showAskDlg(
        StringTable::getInstance()->getRC("rs_txt_quit_confirm"), this, 999,
        [this](int button) { onQuitConfirm(button); }, keyListener);
}

// Only button 1 quits, and the game ends only after saveGameData has reported success.
void ZvMainScene::onQuitConfirm(int button) {
    if (button != 1) {
        return;
    }
    if (!ZvGameShared::getInstance()->saveGameData(this)) {
        backKeyPressed();  // not saved: the player is told, and the question stays
        return;
    }
    lark::Director::getInstance()->end();
}
