/*
 * Builds the pause dialog and turns a tap or the back key into one recorded choice. The three
 * button callbacks and backKeyPressed go through choose, which stores the value and starts the
 * shrinking. When that animation ends, hidePauseSceneOver closes the overlay and tells the
 * delegate, which can then read choice. The hiding_ flag guards the stretch between choice and
 * closing.
 */
#include "scenes/ZvPauseScene.h"

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/scene/Sprite.h"
#include "platform/ZvSound.h"
#include "scenes/ZvSettingsScene.h"
#include "ui/ZvDialogFrame.h"

using namespace lark;

namespace {

// Used for the overlay size and again for the ribbon, so the two must stay the same number.
constexpr float kDialogHeight = 580.0f;
// Where each choice's button sits in the dialog, indexed by the choice.
const Vec2 kButtonSpots[3] = {{0.0f, 140.0f}, {170.0f, 120.0f}, {-170.0f, 120.0f}};

}  // namespace

ZvPauseScene* ZvPauseScene::create() {
    auto* scene = new ZvPauseScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool ZvPauseScene::init() {
    if (!initOverlay(Size(610.0f, kDialogHeight))) {
        return false;
    }
    ribbon_ = ZvDialogFrame::addRibbon(dialog_, kDialogHeight, "txt_ps_paused.png", 1);
    addButton("ps_btn_start.png", "ps_btn_start_on.png", kButtonSpots[PAUSE_CHOICE_CONTINUE],
              [this](Ref* sender) { menuContinueCallback(sender); });
    addButton("ps_btn_restart.png", "ps_btn_restart_on.png", kButtonSpots[PAUSE_CHOICE_REPLAY],
              [this](Ref* sender) { menuReplayCallback(sender); });
    addButton("ps_btn_menu.png", "ps_btn_menu_on.png", kButtonSpots[PAUSE_CHOICE_MENU],
              [this](Ref* sender) { menuBackToMenuCallback(sender); });
    settings_ = ZvSettingsScene::create(ZvSettingsScene::MODE_EMBEDDED);
    if (!settings_) {
        return false;
    }
    settings_->setPosition(Vec2(0.0f, -120.0f));
    dialog_->addChild(settings_, 2);
    return true;
}

float ZvPauseScene::getCurHandlingRatio() const {
    return settings_->getCurHandlingRatio();
}

// Resets choice first, so a reopened dialog does not carry the last answer. It then grows from 0
// to 1.1 in 0.15 s and settles at 1.0 in 0.05 s.
void ZvPauseScene::showPauseScene(EventListenerKeyboard* opener) {
    choice = PAUSE_CHOICE_CONTINUE;
    openOverlay(opener);
    dialog_->stopAllActions();
    dialog_->setScale(0.0f);
    dialog_->runAction(
        Sequence::create(ScaleTo::create(0.15f, 1.1f), ScaleTo::create(0.05f, 1.0f), nullptr));
}

void ZvPauseScene::hidePauseScene() {
    if (hiding_) {
        return;
    }
    hiding_ = true;
    // Ends a pop-up still running, which would otherwise fight the shrinking over the scale.
    dialog_->stopAllActions();
    dialog_->runAction(Sequence::create(
        ScaleTo::create(0.2f, 0.0f), CallFunc::create([this] { hidePauseSceneOver(); }), nullptr));
}

// The overlay is closed before the delegate hears of it, so the delegate's reaction starts with
// the dialog already gone.
void ZvPauseScene::hidePauseSceneOver() {
    closeOverlay();
    if (delegate_) {
        delegate_->pauseSceneDismissed();
    }
}

void ZvPauseScene::choose(int value, bool withSound) {
    if (hiding_) {
        return;  // the first choice holds while the dialog shrinks: a second tap changes nothing
    }
    if (withSound) {
        ZvSound::getInstance()->playGameSound("sounds/se_click");
    }
    choice = value;
    hidePauseScene();
}

void ZvPauseScene::menuContinueCallback(Ref*) {
    choose(PAUSE_CHOICE_CONTINUE, true);
}
void ZvPauseScene::menuReplayCallback(Ref*) {
    choose(PAUSE_CHOICE_REPLAY, true);
}
void ZvPauseScene::menuBackToMenuCallback(Ref*) {
    choose(PAUSE_CHOICE_MENU, true);
}
void ZvPauseScene::backKeyPressed() {
    choose(PAUSE_CHOICE_CONTINUE, false);
}

// No range check: the argument must be 0 to 2, a PAUSE_CHOICES value.
Vec2 ZvPauseScene::getButtonPosition(int which) const {
    return dialog_->convertToWorldSpace(kButtonSpots[which]);
}
