#include "scenes/ZvStageOverScene.h"

#include <algorithm>
#include <cstdio>

#include "app/ZvGameUtils.h"
#include "data/ZvGameShared.h"
#include "engine/action/ActionEase.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/scene/Director.h"
#include "engine/text/LabelBMFont.h"
#include "engine/ui/Button.h"
#include "net/ZvLeaderboard.h"
#include "platform/ZvSound.h"
#include "save/ZvGameDatas.h"

using namespace lark;

namespace {

// The dialog drops in from above and leaves the same way.
constexpr float kDropHeight = 1136.0f;
// Where each choice's button sits in the dialog, indexed by the choice.
const Vec2 kButtonSpots[3] = {{0.0f, -315.0f}, {180.0f, -315.0f}, {-180.0f, -315.0f}};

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

int ZvStageOverScene::starsFor(int score, int scoreBase) {
    const float r =
        scoreBase > 0 ? static_cast<float>(score) / static_cast<float>(scoreBase) : 0.0f;
    if (r > 0.65f) {
        return 3;
    }
    return r > 0.4f ? 2 : 1;
}

bool ZvStageOverScene::init() {
    if (!initOverlay(Size(610.0f, 630.0f))) {
        return false;
    }
    title_ = LabelBMFont::create("", "fntHK28_01.fnt");
    title_->setPosition(Vec2(0.0f, 220.0f));
    dialog_->addChild(title_, 1);
    figures_ = LabelBMFont::create("", "fntHK28_01.fnt");
    figures_->setPosition(Vec2(0.0f, 40.0f));
    dialog_->addChild(figures_, 1);

    addButton("go_btn_replay.png", "go_btn_replay_on.png", kButtonSpots[RESULT_CHOICE_REPLAY],
              [this](Ref* sender) { menuReplayCallback(sender); });
    nextButton_ =
        addButton("go_btn_next.png", "go_btn_next_on.png", kButtonSpots[RESULT_CHOICE_NEXT],
                  [this](Ref* sender) { menuNextCallback(sender); });
    addButton("go_btn_menu.png", "go_btn_menu_on.png", kButtonSpots[RESULT_CHOICE_MENU],
              [this](Ref* sender) { menuBackToMenuCallback(sender); });
    submitButton_ = addButton("go_btn_submit.png", "go_btn_submit.png", Vec2(0.0f, -170.0f),
                              [this](Ref* sender) { menuSubmitCallback(sender); });
    ZvGameUtils::createBtnText(submitButton_, "txt_go_submit.png");
    submitButton_->setVisible(false);
    return true;
}

int ZvStageOverScene::recordResult(const StageOverResultInfo& info, bool& nextOpen) {
    ZvGameDatas* datas = ZvGameDatas::getInstance();
    ZvGameShared* shared = ZvGameShared::getInstance();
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
        stage->stageState = std::max<int16_t>(stage->stageState, 1);
        stage->bestScore = std::max(stage->bestScore, info.score);
        stars = starsFor(info.score, info.scoreBase);
        stage->stageStars = std::max<int16_t>(stage->stageStars, static_cast<int16_t>(stars));
        if (next) {
            next->stageState = std::max<int16_t>(next->stageState, 0);
        }
    }
    nextOpen = next && next->stageState >= 0;
    return stage->bestScore;
}

void ZvStageOverScene::showStageOverScene(const StageOverResultInfo& info,
                                          EventListenerKeyboard* opener) {
    choice = RESULT_CHOICE_REPLAY;
    openOverlay(opener);

    bool nextOpen = false;
    const int best = recordResult(info, nextOpen);
    const bool cleared = info.result == STAGE_RESULT_CLEARED;
    const bool freeMode = ZvGameDatas::getInstance()->getCurGameMode() == GAME_MODE_FREE;
    title_->setString(freeMode ? "Game over" : (cleared ? "Stage cleared" : "Stage failed"));
    char text[160];
    std::snprintf(text, sizeof text, "Score %d\nBest %d\nHits %d.%02d%%\nHead shots %d", info.score,
                  best, info.hitRatio / 100, info.hitRatio % 100, info.headShots);
    figures_->setString(text);
    nextButton_->setVisible(nextOpen);
    submitted_ = false;
    submitScore_ = info.score;
    submitButton_->stopAllActions();
    submitButton_->setVisible(freeMode);
    if (freeMode) {
        submitButton_->setScale(0.0f);
        submitButton_->runAction(Sequence::create(
            DelayTime::create(0.5f), EaseBackOut::create(ScaleTo::create(0.3f, 1.0f)), nullptr));
    }
    ZvSound::getInstance()->playGameSound(cleared && !freeMode ? "sounds/se_victory"
                                                               : "sounds/se_failed");

    const Size win = Director::getInstance()->getWinSize();
    const Vec2 home(win.width / 2.0f, win.height / 2.0f);
    dialog_->stopAllActions();
    dialog_->setPosition(home + Vec2(0.0f, kDropHeight));
    dialog_->runAction(EaseBackOut::create(MoveTo::create(0.2f, home)));
    ZvGameDatas::getInstance()->FlushGameData();
}

void ZvStageOverScene::hideStageOverScene() {
    if (hiding_) {
        return;
    }
    hiding_ = true;
    const Vec2 away = dialog_->getPosition() + Vec2(0.0f, kDropHeight);
    dialog_->stopAllActions();
    dialog_->runAction(Sequence::create(EaseIn::create(MoveTo::create(0.2f, away), 3.0f),
                                        CallFunc::create([this] { hideStageOverSceneOver(); }),
                                        nullptr));
}

void ZvStageOverScene::hideStageOverSceneOver() {
    closeOverlay();
    if (delegate_) {
        delegate_->stageOverSceneDismissed();
    }
}

void ZvStageOverScene::choose(int value, bool withSound) {
    if (withSound) {
        ZvSound::getInstance()->playGameSound("sounds/se_click");
    }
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
    choose(RESULT_CHOICE_REPLAY, false);
}

void ZvStageOverScene::menuSubmitCallback(Ref*) {
    ZvSound::getInstance()->playGameSound("sounds/se_click");
    submitButton_->stopAllActions();
    submitButton_->setScale(1.0f);
    submitButton_->runAction(
        Sequence::create(ScaleTo::create(0.15f, 0.9f), ScaleTo::create(0.05f, 1.0f),
                         CallFunc::create([this] { onSubmitBtnClicked(); }), nullptr));
}

// The first press sends the score; later presses only show the board again.
void ZvStageOverScene::onSubmitBtnClicked() {
    ZvLeaderboard* board = ZvLeaderboard::createSceneLayer(nullptr);
    if (!board) {
        return;
    }
    addChild(board, 999);
    board->showScene(submitted_ ? 0 : 1, ZvLeaderboard::BOARD_FREE_MODE, submitScore_,
                     getOwnKeyListener());
    submitted_ = true;
}

Vec2 ZvStageOverScene::getButtonPosition(int which) const {
    return dialog_->convertToWorldSpace(kButtonSpots[which]);
}
