// The result overlay that ends a battle: records the result in the player's progress, shows
// the score and offers replay, next stage and main menu; after free shooting it also offers to
// send the score to the online leaderboard.
#pragma once

#include <string>
#include <vector>

#include "battle/ZvBattleOverlay.h"
#include "scenes/StageOverResultInfo.h"
#include "scenes/ZvStageOverSceneDelegate.h"

namespace lark {
class LabelAtlas;
class Sprite;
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
    /// A hit ratio in hundredths of a percent as the digit pictures draw it: "=" is the decimal
    /// point and "?" the percent sign, so 1234 reads "12=34?".
    static std::string hitRatioText(int hitRatio);

    // The result rows, in the order they appear: score, best score, hit ratio, head shots.
    enum ResultRow { ROW_SCORE, ROW_BEST, ROW_HIT_RATIO, ROW_HEAD_SHOTS, ROW_COUNT };
    lark::Sprite* getRow(int row) const { return rows_[row]; }
    /// The figure drawn after a row's caption.
    lark::LabelAtlas* getRowNumber(int row) const { return rowNumbers_[row]; }
    lark::Sprite* getTitle() const { return title_; }
    lark::Node* getRibbon() const { return ribbon_; }
    lark::Node* getStars() const { return stars_; }
    lark::Sprite* getStarTop(int star) const { return starTops_[star]; }
    lark::Node* getFailedBanner() const { return failedBanner_; }
    lark::Button* getNextButton() const { return nextButton_; }
    lark::Button* getReplayButton() const { return replayButton_; }
    lark::Button* getMenuButton() const { return menuButton_; }
    /// Seconds from showing until the rows, stars and buttons have all settled.
    float getSequenceSeconds() const { return sequenceEnd_; }

    int choice = RESULT_CHOICE_REPLAY;
    int stars = 0;

  protected:
    ZvStageOverScene() = default;

  private:
    /// Writes the result into the stage records or the free-mode best; returns the best score.
    int recordResult(const StageOverResultInfo& info, bool& nextShown, bool& nextOpen);
    /// From `delay` on the buttons grow in (the next one when `nextShown`, enabled when
    /// `nextOpen`); half a second later the host is asked for its interstitial advert.
    void showButtonsAfter(float delay, bool nextShown, bool nextOpen);
    void choose(int value, bool withSound);
    /// Stops the rows, stars and buttons still on their way in, with their sounds.
    void stopReveal();
    void buildRows();
    void buildStars();
    /// Shows the rows one after another from `delay` on; returns when the last has appeared.
    float showRows(const std::vector<int>& shown, const lark::Vec2& start, float step, float delay);
    /// Drops in the earned stars from `delay` on; returns when the last has landed.
    float showStars(float delay);

    ZvStageOverSceneDelegate* delegate_ = nullptr;
    lark::Node* ribbon_ = nullptr;
    lark::Sprite* title_ = nullptr;
    lark::Node* stars_ = nullptr;
    lark::Sprite* starTops_[3] = {};
    lark::Vec2 starHomes_[3];
    lark::Node* failedBanner_ = nullptr;
    lark::Sprite* rows_[ROW_COUNT] = {};
    lark::LabelAtlas* rowNumbers_[ROW_COUNT] = {};
    lark::Button* replayButton_ = nullptr;
    lark::Button* nextButton_ = nullptr;
    lark::Button* menuButton_ = nullptr;
    lark::Button* submitButton_ = nullptr;
    bool submitted_ = false;
    int submitScore_ = 0;
    float sequenceEnd_ = 0.0f;
};
