// The pause overlay of the battle: dims the field and offers continue, replay and main menu,
// with the in-battle settings panel (sound, music, vibration, aiming speed) below them.
#pragma once

#include "battle/ZvBattleOverlay.h"
#include "scenes/ZvPauseSceneDelegate.h"

enum PAUSE_CHOICES {
    PAUSE_CHOICE_CONTINUE = 0,
    PAUSE_CHOICE_REPLAY = 1,
    PAUSE_CHOICE_MENU = 2,
};

class ZvSettingsScene;

class ZvPauseScene : public ZvBattleOverlay {
  public:
    static ZvPauseScene* create();
    bool init() override;

    virtual ZvPauseSceneDelegate* getDelegate() const { return delegate_; }
    virtual void setDelegate(ZvPauseSceneDelegate* delegate) { delegate_ = delegate; }

    /// Shows the overlay; `opener` (the battle's key listener) is disabled meanwhile.
    void showPauseScene(lark::EventListenerKeyboard* opener);
    void hidePauseScene();
    void hidePauseSceneOver();
    void menuContinueCallback(lark::Ref* sender);
    void menuReplayCallback(lark::Ref* sender);
    void menuBackToMenuCallback(lark::Ref* sender);
    void backKeyPressed() override;
    /// Window position of a choice's button (the autoplay presses it).
    lark::Vec2 getButtonPosition(int choice) const;
    /// The aiming speed set in the settings panel, 0 to 100.
    float getCurHandlingRatio() const;
    ZvSettingsScene* getSettingsPanel() const { return settings_; }
    lark::Node* getRibbon() const { return ribbon_; }

    int choice = PAUSE_CHOICE_CONTINUE;

  protected:
    ZvPauseScene() = default;

  private:
    void choose(int value, bool withSound);

    ZvPauseSceneDelegate* delegate_ = nullptr;
    ZvSettingsScene* settings_ = nullptr;
    lark::Node* ribbon_ = nullptr;
};
