// The title screen: the meadow with a peeking sheep, the two ways to play (stages and free
// shooting), and the settings, leaderboard, bag and shop overlays; back asks to quit.
#pragma once

#include "app/BaseScene.h"
#include "scenes/ZvSettingsSceneDelegate.h"
#include "scenes/ZvStoreSceneDelegate.h"

namespace lark {
class EventListenerKeyboard;
class LabelBMFont;
class MenuItemSprite;
class Sprite;
}  // namespace lark

class ZvSettingsScene;

class ZvMainScene : public BaseScene, public ZvSettingsSceneDelegate, public ZvStoreSceneDelegate {
  public:
    static ZvMainScene* create(void* data);
    /// The splash's hand-over: the menu's sheets are loaded (preloadSheets) and no other sheet
    /// has been since, so the menu keeps them rather than reading them again.
    static ZvMainScene* createAfterPreload();

    void onNotify(unsigned int, void*) override {}
    void cleanUpScene() override {}
    void onCreate(void* data) override;
    void settingsSceneDismissed() override;
    void StoreSceneDismissed() override {}

    void btnStoryModeClick(lark::Ref* sender);
    void btnFreeModeClick(lark::Ref* sender);
    void btnSettingClick(lark::Ref* sender);
    void btnLeaderBoardClick(lark::Ref* sender);
    void btnInventoryClick(lark::Ref* sender);
    void btnShopClick(lark::Ref* sender);
    void backKeyPressed();
    void onQuitConfirm(int button);
    void playPopSound();
    void onShowUpSheep();

    /// The sheets the menu loads for a language ("tpLanCn.plist" only for Chinese).
    static const char* languageSheet(int language);
    /// Loads the menu's sheets without clearing any: the splash asks for them so that their
    /// pictures decode while it shows.
    static void preloadSheets();

    lark::MenuItemSprite* getStoryButton() const { return btnStory; }
    lark::MenuItemSprite* getFreeShootButton() const { return btnFreeShoot; }
    lark::MenuItemSprite* getSettingButton() const { return btnSetting; }
    lark::MenuItemSprite* getLeaderboardButton() const { return btnLeaderboard; }
    lark::MenuItemSprite* getBagButton() const { return btnBag; }
    lark::MenuItemSprite* getShopButton() const { return btnShop; }
    lark::Sprite* getSheep() const { return sheep; }
    lark::Sprite* getTitleWord() const { return titleWord; }
    lark::Sprite* getTitleArcher() const { return titleArcher; }
    ZvSettingsScene* getSettingsLayer() const { return settingsLayer; }
    lark::EventListenerKeyboard* getKeyListener() const { return keyListener; }

  private:
    friend class BaseScene;
    ZvMainScene() = default;
    void loadSheets(bool preloaded);
    void buildScenery();
    void buildButtons();
    void playEntrance();
    void pulseThen(lark::MenuItemSprite* button, std::function<void()> then);

    lark::MenuItemSprite* btnStory = nullptr;
    lark::MenuItemSprite* btnFreeShoot = nullptr;
    lark::MenuItemSprite* btnSetting = nullptr;
    lark::MenuItemSprite* btnLeaderboard = nullptr;
    lark::MenuItemSprite* btnBag = nullptr;
    lark::MenuItemSprite* btnShop = nullptr;
    lark::Sprite* sheep = nullptr;
    lark::Sprite* titleWord = nullptr;
    lark::Sprite* titleArcher = nullptr;
    lark::LabelBMFont* versionLabel = nullptr;
    lark::EventListenerKeyboard* keyListener = nullptr;
    ZvSettingsScene* settingsLayer = nullptr;
};
