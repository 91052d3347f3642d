/*
 * Shows the result page after a stage or a round of free shooting. showStageOverScene first
 * records the result in the player's data, which also yields the best score, the stars and the
 * state of the next stage, and then plays one timed reveal. A running delay passes through the
 * rows, the stars, the submit button and the lower buttons, so that one part starts after another.
 * A button or the back key fixes the choice, stops the reveal and sends the dialog away, and the
 * delegate is told once it has gone. In free mode the submit button opens the leaderboard over the
 * page.
 */
#include "scenes/ZvStageOverScene.h"

#include <algorithm>
#include <cstdio>

#include "app/ZvGameUtils.h"
#include "data/ZvGameShared.h"
#include "data/ZvSafeFormat.h"
#include "engine/action/ActionEase.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelAtlas.h"
#include "engine/ui/Button.h"
#include "net/ZvLeaderboard.h"
#include "platform/ZvPlatforms.h"
#include "platform/ZvSound.h"
#include "save/ZvGameDatas.h"
#include "ui/ZvDialogFrame.h"

using namespace lark;

namespace {

// The dialog drops in from above and leaves the same way.
constexpr float kDropHeight = 1136.0f;
// Half of this, 315, is how far below the dialog's centre the three button spots lie.
constexpr float kDialogHeight = 630.0f;
// The three button spots along the dialog's lower edge.
const Vec2 kLeftSpot(-180.0f, -kDialogHeight / 2.0f);
const Vec2 kCentreSpot(0.0f, -kDialogHeight / 2.0f);
const Vec2 kRightSpot(180.0f, -kDialogHeight / 2.0f);
// Space between a row's caption and its figure.
constexpr float kLabelGap = 10.0f;
// Four rows starting at y 50 stand at 50, -10, -70 and -130. In free shooting they start at 170
// and end at -10, which leaves room for the submit button at -170.
constexpr float kRowHeight = 60.0f;
constexpr int kRowNumberTag = 86;
constexpr uint8_t kDisabledOpacity = 99;
constexpr float kButtonsGrowSeconds = 0.3f;
// Lets the timed button sequence be stopped by itself, without touching other actions that run on
// this layer.
constexpr int kButtonsSequenceTag = 7;
// Indexed by the ROW_ constants, so the order here must match theirs, or a figure would stand
// behind another row's caption.
const char* const kRowCaptions[ZvStageOverScene::ROW_COUNT] = {
    "txt_go_score.png", "txt_go_bestscore.png", "txt_go_hitratio.png", "txt_go_headshot.png"};
// The larger digit pictures of the result figures.
LabelAtlas* createRowNumber() {
    return LabelAtlas::create("1", "numFnt30x36.png", 30, 36, '0');
}

}  // namespace

ZvStageOverScene* ZvStageOverScene::create() {
    auto* scene = new ZvStageOverScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

// A score of 500 against a base of 1000 gives 0.5 and so two stars; exactly 0.65 is still two, as
// the limits themselves are excluded. The lowest answer is one star, also for a base of zero or
// less, where the division is skipped.
int ZvStageOverScene::starsFor(int score, int scoreBase) {
    const float r =
        scoreBase > 0 ? static_cast<float>(score) / static_cast<float>(scoreBase) : 0.0f;
    if (r > 0.65f) {
        return 3;
    }
    return r > 0.4f ? 2 : 1;
}

// The ratio comes in hundredths of a percent: 8750 becomes "87=50?" and 7 becomes "0=07?". The
// digit atlas picks its cells by distance from '0', so '=' and '?' draw cells 13 and 15 of the
// picture. Negative input is shown as zero.
std::string ZvStageOverScene::hitRatioText(int hitRatio) {
    hitRatio = std::max(hitRatio, 0);
    char text[32];
    std::snprintf(text, sizeof text, "%d=%02d?", hitRatio / 100, hitRatio % 100);
    return text;
}

bool ZvStageOverScene::init() {
    if (!initOverlay(Size(610.0f, kDialogHeight))) {
        return false;
    }
    ribbon_ = ZvDialogFrame::addRibbon(dialog_, kDialogHeight, "txt_go_levelcleared.png", 1);
    // Relies on addRibbon adding the caption as the first child; showStageOverScene changes its
    // picture between the two titles.
    title_ = static_cast<Sprite*>(ribbon_->getChildren().front());
    buildStars();
    failedBanner_ = Node::create();
    // The same spot as the stars: a showing makes at most one of the two visible.
    failedBanner_->setPosition(Vec2(0.0f, 200.0f));
    failedBanner_->addChild(Sprite::createWithSpriteFrameName("txt_go_levelfailed.png"));
    failedBanner_->setVisible(false);
    dialog_->addChild(failedBanner_, 1);
    buildRows();

    // These spots are provisional for replay, which showButtonsAfter places anew at every showing,
    // depending on whether there is a next stage.
    replayButton_ = addButton("go_btn_replay.png", "go_btn_replay_on.png", kCentreSpot,
                              [this](Ref* sender) { menuReplayCallback(sender); });
    nextButton_ = addButton("go_btn_next.png", "go_btn_next_on.png", kRightSpot,
                            [this](Ref* sender) { menuNextCallback(sender); });
    nextButton_->setCascadeOpacityEnabled(true);  // dimmed, its picture is too
    menuButton_ = addButton("go_btn_menu.png", "go_btn_menu_on.png", kLeftSpot,
                            [this](Ref* sender) { menuBackToMenuCallback(sender); });
    submitButton_ = addButton("go_btn_submit.png", "go_btn_submit.png", Vec2(0.0f, -170.0f),
                              [this](Ref* sender) { menuSubmitCallback(sender); });
    ZvGameUtils::createBtnText(submitButton_, "txt_go_submit.png");
    submitButton_->setVisible(false);
    return true;
}

void ZvStageOverScene::buildStars() {
    stars_ = Node::create();
    stars_->setPosition(Vec2(0.0f, 200.0f));
    stars_->setVisible(false);
    dialog_->addChild(stars_, 1);
    const Vec2 spots[3] = {{-150.0f, -30.0f}, {0.0f, 0.0f}, {150.0f, -30.0f}};
    const float turns[3] = {-30.0f, 0.0f, 30.0f};
    for (int i = 0; i < 3; ++i) {
        Sprite* base = Sprite::createWithSpriteFrameName("go_star_bottom.png");
        base->setPosition(spots[i]);
        base->setRotation(turns[i]);
        stars_->addChild(base);
        const Size& size = base->getContentSize();
        // The bright star is a child of its base and takes over its place and tilt, so its home is
        // the middle of the base picture in the base's own coordinates: (50, 48) for a base of 100
        // by 96.
        starHomes_[i] = Vec2(size.width / 2.0f, size.height / 2.0f);
        starTops_[i] = Sprite::createWithSpriteFrameName("go_star_top.png");
        starTops_[i]->setPosition(starHomes_[i]);
        starTops_[i]->setVisible(false);
        base->addChild(starTops_[i]);
    }
}

void ZvStageOverScene::buildRows() {
    for (int row = 0; row < ROW_COUNT; ++row) {
        rows_[row] = Sprite::createWithSpriteFrameName(kRowCaptions[row]);
        // Anchored at the lower left, so the figure can be set right behind the caption's width
        // and showRows can centre the pair by its left edge. The figure is a child of the caption
        // and grows with it.
        rows_[row]->setAnchorPoint(Vec2::ZERO);
        rows_[row]->setVisible(false);
        dialog_->addChild(rows_[row], 1);
        rowNumbers_[row] = createRowNumber();
        rowNumbers_[row]->setAnchorPoint(Vec2::ZERO);
        rowNumbers_[row]->setTag(kRowNumberTag);
        rowNumbers_[row]->setPosition(Vec2(rows_[row]->getContentSize().width + kLabelGap, 0.0f));
        rows_[row]->addChild(rowNumbers_[row]);
    }
}

// Places the listed rows downwards and starts them one step apart, returning the time at which a
// further row would start. Four rows from 0.5 with a step of 0.3 start at 0.5, 0.8, 1.1 and 1.4,
// and 1.7 is returned. The figures must have their text before this call, because their width is
// measured here.
float ZvStageOverScene::showRows(const std::vector<int>& shown, const Vec2& start, float step,
                                 float delay) {
    Vec2 at = start;
    for (int index : shown) {
        Sprite* row = rows_[index];
        const float width =
            row->getContentSize().width + kLabelGap + rowNumbers_[index]->getContentSize().width;
        // A caption of 200 and a figure of 90 make 300 with the gap, so the row starts 150 left of
        // the given point.
        row->setPosition(at + Vec2(-width / 2.0f, 0.0f));  // caption and figure centred across
        at.y -= kRowHeight;
        // Visible from now on but without size, so nothing shows until the row's delay has passed.
        row->setScale(0.0f);
        row->setVisible(true);
        row->stopAllActions();
        row->runAction(Sequence::create(
            DelayTime::create(delay),
            CallFunc::create([] { ZvSound::getInstance()->playGameSound("sounds/se_move"); }),
            Spawn::create(EaseBackOut::create(ScaleTo::create(0.2f, 1.0f, 1.2f)),
                          JumpBy::create(0.3f, Vec2::ZERO, 50.0f, 1)),
            nullptr));
        delay += step;
    }
    return delay;
}

// Hides the stars of the last showing, then drops in as many as were earned, half a second apart.
// With three stars and a delay of 2.0 they start at 2.0, 2.5 and 3.0, and 3.5 is returned; with
// none the delay comes back unchanged.
float ZvStageOverScene::showStars(float delay) {
    for (int i = 0; i < 3; ++i) {
        starTops_[i]->stopAllActions();
        starTops_[i]->setVisible(false);
    }
    // The clamp keeps the index within the three star nodes.
    for (int i = 0; i < std::clamp(stars, 0, 3); ++i) {
        Sprite* star = starTops_[i];
        star->setVisible(true);
        star->setPosition(starHomes_[i] + Vec2(0.0f, 30.0f));
        star->setOpacity(0);
        star->setScale(2.0f);
        star->runAction(Sequence::create(
            DelayTime::create(delay),
            CallFunc::create([] { ZvSound::getInstance()->playGameSound("sounds/se_click"); }),
            Spawn::create(JumpTo::create(0.3f, starHomes_[i], 50.0f, 1), FadeIn::create(0.3f),
                          ScaleTo::create(0.3f, 1.0f)),
            nullptr));
        delay += 0.5f;
    }
    return delay;
}

// Writes the result into the player's data and returns the best score to show, 0 if the target
// stage is not found. It also sets the stars of this run and tells whether there is a next stage
// and whether it may be played. Free shooting has its own best score and no next stage.
int ZvStageOverScene::recordResult(const StageOverResultInfo& info, bool& nextShown,
                                   bool& nextOpen) {
    ZvGameDatas* datas = ZvGameDatas::getInstance();
    ZvGameShared* shared = ZvGameShared::getInstance();
    nextShown = false;
    nextOpen = false;
    stars = 0;
    if (datas->getCurGameMode() == GAME_MODE_FREE) {
        const int best = std::max(datas->getFreeModeBestScore().getNum(), info.score);
        datas->setFreeModeBestScore(MyInt(best));
        return best;
    }
    ZvStageInfo* stage = shared->getStageInfoByID(datas->getTargetStage());
    if (!stage) {
        return 0;
    }
    ZvStageInfo* next = shared->getNextStageInfo(stage->stage_id);
    if (info.result == STAGE_RESULT_CLEARED) {
        // A state below zero is locked, 0 is open and 1 is cleared. Taking the larger value here
        // and below means that a weaker replay never takes away a state, a score or stars already
        // won.
        stage->stageState = std::max<int16_t>(stage->stageState, 1);
        stage->bestScore = std::max(stage->bestScore, info.score);
        stars = starsFor(info.score, info.scoreBase);
        stage->stageStars = std::max<int16_t>(stage->stageStars, static_cast<int16_t>(stars));
        if (next) {
            // Opens a locked next stage, while one that was already cleared keeps its state.
            next->stageState = std::max<int16_t>(next->stageState, 0);
        }
    }
    nextShown = next != nullptr;
    // Read after the update above, so a first clear already counts. After a failure it is true
    // only if the next stage had been opened before.
    nextOpen = next && next->stageState >= 0;
    return stage->bestScore;
}

void ZvStageOverScene::showStageOverScene(const StageOverResultInfo& info,
                                          EventListenerKeyboard* opener) {
    choice = RESULT_CHOICE_REPLAY;
    openOverlay(opener);

    bool nextShown = false;
    bool nextOpen = false;
    // Has to come before the stars and the buttons are shown: it sets the star count and both
    // flags they depend on.
    const int best = recordResult(info, nextShown, nextOpen);
    const bool cleared = info.result == STAGE_RESULT_CLEARED;
    const bool freeMode = ZvGameDatas::getInstance()->getCurGameMode() == GAME_MODE_FREE;
    // Free shooting is over without stars; a cleared stage shows its ribbon and stars, a failed
    // one the failed banner in their place.
    const bool ribbonShown = freeMode || cleared;
    ribbon_->setVisible(ribbonShown);
    title_->setSpriteFrame(freeMode ? "txt_go_gameover.png" : "txt_go_levelcleared.png");
    stars_->setVisible(!freeMode && cleared);
    failedBanner_->setVisible(!ribbonShown);

    for (Sprite* row : rows_) {
        row->stopAllActions();
        row->setVisible(false);
    }
    std::vector<int> shown = {ROW_SCORE};
    rowNumbers_[ROW_SCORE]->setString(ZvSafeFormat::formatInts("%d", {info.score}));
    // A best score of zero gets no row, and the rows after it move up.
    if (best > 0) {
        rowNumbers_[ROW_BEST]->setString(ZvSafeFormat::formatInts("%d", {best}));
        shown.push_back(ROW_BEST);
    }
    rowNumbers_[ROW_HIT_RATIO]->setString(hitRatioText(info.hitRatio));
    rowNumbers_[ROW_HEAD_SHOTS]->setString(ZvSafeFormat::formatInts("%d", {info.headShots}));
    shown.push_back(ROW_HIT_RATIO);
    shown.push_back(ROW_HEAD_SHOTS);
    // With four rows this gives 2.0 for a stage and 2.8 in free shooting, where the step is 0.5.
    float delay = showRows(shown, freeMode ? Vec2(0.0f, 170.0f) : Vec2(0.0f, 50.0f),
                           freeMode ? 0.5f : 0.3f, 0.5f) +
                  0.3f;
    // stars = 0 after a failure or free shooting: then this only clears the old ones
    delay = showStars(delay);

    // A new result has not been sent yet, so the first press on submit has to send it.
    submitted_ = false;
    submitScore_ = info.score;
    submitButton_->stopAllActions();
    submitButton_->setVisible(freeMode);
    if (freeMode) {
        submitButton_->setScale(0.0f);
        submitButton_->runAction(Sequence::create(
            DelayTime::create(delay), EaseBackOut::create(ScaleTo::create(0.3f, 1.0f)), nullptr));
        delay += 0.5f;
    }
    // The moment at which the lower buttons are fully grown: 3.8 for a clear with four rows and
    // three stars, 2.3 for a failure with four rows.
    sequenceEnd_ = delay + kButtonsGrowSeconds;
    showButtonsAfter(delay, nextShown, nextOpen);
    ZvSound::getInstance()->playGameSound(cleared && !freeMode ? "sounds/se_victory"
                                                               : "sounds/se_failed");

    const Size win = Director::getInstance()->getWinSize();
    const Vec2 home(win.width / 2.0f, win.height / 2.0f);
    dialog_->stopAllActions();
    // Set afresh at every showing, because the last hide left the dialog up above its place.
    dialog_->setPosition(home + Vec2(0.0f, kDropHeight));
    dialog_->runAction(EaseBackOut::create(MoveTo::create(0.2f, home)));
    // Comes after recordResult, so the save includes the new scores, stars and opened stage.
    ZvGameShared::getInstance()->saveGameData(this);
}

void ZvStageOverScene::showButtonsAfter(float delay, bool nextShown, bool nextOpen) {
    for (Button* button : {replayButton_, nextButton_, menuButton_}) {
        button->stopAllActions();
        button->setVisible(false);
    }
    // Replay takes the centre when there is a next stage to its right, else the right spot. A
    // next stage still locked after a failure shows its button, dimmed and out of reach.
    replayButton_->setPosition(nextShown ? kCentreSpot : kRightSpot);
    menuButton_->setPosition(kLeftSpot);
    nextButton_->setEnabled(nextOpen);
    nextButton_->setOpacity(nextOpen ? 255 : kDisabledOpacity);
    // The sequence runs on the layer and not on a button, so the loop above does not reach the one
    // from an earlier showing.
    stopActionByTag(kButtonsSequenceTag);
    Action* sequence = Sequence::create(
        DelayTime::create(delay), CallFunc::create([this, nextShown] {
            for (Button* button : {replayButton_, nextButton_, menuButton_}) {
                if (button == nextButton_ && !nextShown) {
                    continue;
                }
                button->setScale(0.0f);
                button->setVisible(true);
                button->runAction(EaseBackOut::create(ScaleTo::create(kButtonsGrowSeconds, 1.0f)));
            }
        }),
        DelayTime::create(0.5f),
        CallFunc::create([] { ZvPlatforms::getInstance()->showInterAD(); }), nullptr);
    sequence->setTag(kButtonsSequenceTag);
    runAction(sequence);
}

void ZvStageOverScene::hideStageOverScene() {
    if (hiding_) {
        return;
    }
    hiding_ = true;
    stopReveal();
    // Measured from where the dialog is now, so a choice made during the drop sends it off from
    // there without a jump.
    const Vec2 away = dialog_->getPosition() + Vec2(0.0f, kDropHeight);
    dialog_->stopAllActions();
    dialog_->runAction(Sequence::create(EaseIn::create(MoveTo::create(0.2f, away), 3.0f),
                                        CallFunc::create([this] { hideStageOverSceneOver(); }),
                                        nullptr));
}

// Every step of the reveal carries on by itself (and plays its cue) unless stopped: a page left
// while its rows and stars still popped in sounded them over the next stage or the menu.
void ZvStageOverScene::stopReveal() {
    stopActionByTag(kButtonsSequenceTag);  // no buttons nor advert once the player has chosen
    for (Node* node : rows_) {
        node->stopAllActions();
    }
    for (Node* node : starTops_) {
        node->stopAllActions();
    }
    // This also cancels a submit press still being animated, whose last step would open the
    // leaderboard.
    for (Node* node : {replayButton_, nextButton_, menuButton_, submitButton_}) {
        node->stopAllActions();
    }
}

void ZvStageOverScene::hideStageOverSceneOver() {
    // Closed before the delegate is told, so that whatever it opens next does not come up while
    // this overlay is still open.
    closeOverlay();
    if (delegate_) {
        delegate_->stageOverSceneDismissed();
    }
}

void ZvStageOverScene::choose(int value, bool withSound) {
    if (hiding_) {
        return;  // the first choice holds while the page goes: a second tap changes nothing
    }
    if (withSound) {
        ZvSound::getInstance()->playGameSound("sounds/se_click");
    }
    // Stored before the hide starts, so it stands by the time the delegate is told.
    choice = value;
    hideStageOverScene();
}

void ZvStageOverScene::menuNextCallback(Ref*) {
    choose(RESULT_CHOICE_NEXT, true);
}
void ZvStageOverScene::menuReplayCallback(Ref*) {
    choose(RESULT_CHOICE_REPLAY, true);
}
void ZvStageOverScene::menuBackToMenuCallback(Ref*) {
    choose(RESULT_CHOICE_MENU, true);
}
void ZvStageOverScene::backKeyPressed() {
    // The back key counts as replay, the same value the page starts with, and makes no click.
    choose(RESULT_CHOICE_REPLAY, false);
}

void ZvStageOverScene::menuSubmitCallback(Ref*) {
    if (hiding_) {
        return;  // the page is going: no leaderboard opens over the next stage or the menu
    }
    ZvSound::getInstance()->playGameSound("sounds/se_click");
    // A second quick tap cancels the first one's sequence together with its callback, so the two
    // open one board. The scale is reset because the stopped action may have left the button at
    // any size.
    submitButton_->stopAllActions();
    submitButton_->setScale(1.0f);
    submitButton_->runAction(
        Sequence::create(ScaleTo::create(0.15f, 0.9f), ScaleTo::create(0.05f, 1.0f),
                         CallFunc::create([this] { onSubmitBtnClicked(); }), nullptr));
}

// A press sends the score until the service has taken it; later presses only show the board
// again. A submission that failed (no network) is sent again by the next press, or the score
// would never reach the board.
void ZvStageOverScene::onSubmitBtnClicked() {
    if (hiding_) {
        return;  // a choice came during the press
    }
    ZvLeaderboard* board = ZvLeaderboard::createSceneLayer(nullptr);
    if (!board) {
        return;
    }
    addChild(board, 999);
    // Set before showScene starts the submission, so that an early acceptance is not missed. Until
    // it arrives the flag stays false and the next press passes 1 again.
    board->setScoreAcceptedCallback([this] { submitted_ = true; });
    board->showScene(submitted_ ? 0 : 1, ZvLeaderboard::BOARD_FREE_MODE, submitScore_,
                     getOwnKeyListener());
}

// Any value other than next or menu gives the replay button. The buttons are children of the
// dialog, so the result moves with it while it drops in or leaves.
Vec2 ZvStageOverScene::getButtonPosition(int which) const {
    const Button* button = which == RESULT_CHOICE_NEXT   ? nextButton_
                           : which == RESULT_CHOICE_MENU ? menuButton_
                                                         : replayButton_;
    return dialog_->convertToWorldSpace(button->getPosition());
}
