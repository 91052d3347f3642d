// The settings panel: sound, music and vibration toggles, the language (English or Chinese)
// and the aiming speed. A modal dialog over the main menu, or a panel inside the pause overlay
// (where the language cannot be changed). Every change goes to the player data at once.
#pragma once

#include "engine/scene/Layer.h"
#include "scenes/ZvSettingsSceneDelegate.h"

namespace lark {
class EventListenerKeyboard;
class MenuItemSprite;
class Slider;
class Sprite;
}  // namespace lark

class ZvOverlayInput;

class ZvSettingsScene : public lark::Layer {
  public:
    static constexpr int MODE_DIALOG = 0;
    static constexpr int MODE_EMBEDDED = 1;

    static ZvSettingsScene* create(int mode);
    bool initWithMode(int mode);
    ~ZvSettingsScene() override;

    void setDelegate(ZvSettingsSceneDelegate* value) { delegate = value; }
    ZvSettingsSceneDelegate* getDelegate() const { return delegate; }

    void showSettingsScene(lark::EventListenerKeyboard* parentListener);
    void hideSettingsScene();
    void hideSettingsSceneOver();
    void backKeyPressed();
    void updateBtnStates();
    float getCurHandlingRatio() const;
    /// Whether the dialog closed with another language than it opened with.
    bool isLanguageChanged() const { return languageChanged; }
    bool isEmbedded() const { return mode == MODE_EMBEDDED; }

    void menuSoundCallback(lark::Ref* sender);
    void menuMusicCallback(lark::Ref* sender);
    void menuVibrateCallback(lark::Ref* sender);
    void menuMotionCallback(lark::Ref* sender);
    void menuEnglishCallback(lark::Ref* sender);
    void menuChineseCallback(lark::Ref* sender);
    void menuBtnCloseCallback(lark::Ref* sender);
    void sliderEvent(lark::Ref* sender);

    lark::MenuItemSprite* getSoundItem() const { return soundItem; }
    lark::MenuItemSprite* getMusicItem() const { return musicItem; }
    lark::MenuItemSprite* getVibrateItem() const { return vibrateItem; }
    lark::MenuItemSprite* getMotionItem() const { return motionItem; }
    lark::MenuItemSprite* getEnglishItem() const { return englishItem; }
    lark::MenuItemSprite* getChineseItem() const { return chineseItem; }
    lark::MenuItemSprite* getCloseItem() const { return closeItem; }
    lark::Slider* getSlider() const { return slider; }
    lark::Node* getDialogNode() const { return dialogNode; }
    /// The caption on the ribbon (dialog form only).
    lark::Sprite* getTitle() const { return title; }

  private:
    ZvSettingsScene() = default;
    void buildDialogFrame();
    void buildControls(float contentHeight);
    static void showOn(lark::MenuItemSprite* item, bool on);
    /// Sets the language and shows the page's captions in it at once.
    void switchLanguage(int language);

    int mode = MODE_DIALOG;
    ZvSettingsSceneDelegate* delegate = nullptr;
    lark::Node* dialogNode = nullptr;
    lark::Sprite* title = nullptr;
    lark::Node* contentNode = nullptr;
    lark::MenuItemSprite* soundItem = nullptr;
    lark::MenuItemSprite* musicItem = nullptr;
    lark::MenuItemSprite* vibrateItem = nullptr;
    lark::MenuItemSprite* motionItem = nullptr;  ///< screen shakes and the hit stop
    lark::MenuItemSprite* englishItem = nullptr;
    lark::MenuItemSprite* chineseItem = nullptr;
    lark::Slider* slider = nullptr;
    lark::MenuItemSprite* closeItem = nullptr;
    ZvOverlayInput* input = nullptr;
    int languageAtShow = 0;
    bool languageChanged = false;
    bool hiding = false;
};
