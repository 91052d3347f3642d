// The result overlay that ends a battle: records the result in the player's progress, shows
// the score and offers replay, next stage and main menu; after free shooting it also offers to
// send the score to the online leaderboard.
#pragma once

#include "battle/ZvBattleOverlay.h"
#include "scenes/StageOverResultInfo.h"
#include "scenes/ZvStageOverSceneDelegate.h"

namespace lark {
class LabelBMFont;
}  // namespace lark

enum RESULT_CHOICES {
    RESULT_CHOICE_REPLAY = 0,
    RESULT_CHOICE_NEXT = 1,
    RESULT_CHOICE_MENU = 2,
};

class ZvStageOverScene : public ZvBattleOverlay {
  public:
    static ZvStageOverScene* create();
    bool init() override;

    virtual ZvStageOverSceneDelegate* getDelegate() const { return delegate_; }
    virtual void setDelegate(ZvStageOverSceneDelegate* delegate) { delegate_ = delegate; }

    /// Records the result, saves and shows it; `opener` is disabled meanwhile.
    void showStageOverScene(const StageOverResultInfo& info, lark::EventListenerKeyboard* opener);
    void hideStageOverScene();
    void hideStageOverSceneOver();
    void menuNextCallback(lark::Ref* sender);
    void menuReplayCallback(lark::Ref* sender);
    void menuBackToMenuCallback(lark::Ref* sender);
    void backKeyPressed() override;
    void menuSubmitCallback(lark::Ref* sender);
    void onSubmitBtnClicked();
    lark::Button* getSubmitButton() const { return submitButton_; }
    bool isSubmitted() const { return submitted_; }
    /// Window position of a choice's button (the autoplay presses it).
    lark::Vec2 getButtonPosition(int choice) const;
    /// Stars earned for a cleared stage: 3 above 65 % of the base, 2 above 40 %, else 1.
    static int starsFor(int score, int scoreBase);

    int choice = RESULT_CHOICE_REPLAY;
    int stars = 0;

  protected:
    ZvStageOverScene() = default;

  private:
    /// Writes the result into the stage records or the free-mode best; returns the best score.
    int recordResult(const StageOverResultInfo& info, bool& nextOpen);
    void choose(int value, bool withSound);

    ZvStageOverSceneDelegate* delegate_ = nullptr;
    lark::LabelBMFont* title_ = nullptr;
    lark::LabelBMFont* figures_ = nullptr;
    lark::Button* nextButton_ = nullptr;
    lark::Button* submitButton_ = nullptr;
    bool submitted_ = false;
    int submitScore_ = 0;
};
