/*
 * Puts up small modal dialogs: an alert with one button, a question with two, and a waiting dialog
 * without buttons that the program closes itself. open builds a hidden dialog and blocks the
 * opener's key listener, the show methods add what is special to each kind, and showDlgPage makes
 * it visible. A button or the back key sets result and calls closeAlertDlg; after the shrinking,
 * onAlertDlgCloseDone passes result to the callback and removes the dialog. Two static pointers
 * follow the waiting dialog, one while it is shown and one while it shrinks.
 */
#include "ui/ZvAlertDlg.h"

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelBMFont.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "platform/ZvSound.h"
#include "ui/ZvAlertDlgBtnCmd.h"
#include "ui/ZvDialogFrame.h"
#include "ui/ZvGameFonts.h"
#include "ui/ZvOverlayInput.h"

namespace {
constexpr float DLG_WIDTH = 520.0f;
constexpr float DLG_HEIGHT = 280.0f;
}  // namespace

// Neither pointer holds a reference; the destructor clears them so that they cannot point at a
// deleted dialog.
ZvAlertDlg* ZvAlertDlg::wattingDlg = nullptr;
ZvAlertDlg* ZvAlertDlg::shrinkingWaitingDlg = nullptr;

ZvAlertDlg::~ZvAlertDlg() {
    if (wattingDlg == this) {
        wattingDlg = nullptr;
    }
    if (shrinkingWaitingDlg == this) {
        shrinkingWaitingDlg = nullptr;
    }
    delete input;
}

// The dialog comes back hidden, so the caller has to finish with showDlgPage. It is autoreleased
// and a parent keeps it alive; with a null parent it is added nowhere.
ZvAlertDlg* ZvAlertDlg::open(const std::string& text, lark::Node* parent, int order,
                             Callback callback, lark::EventListenerKeyboard* keyListener,
                             lark::Size textArea, lark::Vec2 textPosition) {
    auto* dlg = new ZvAlertDlg();
    dlg->init();
    dlg->autorelease();
    dlg->initAlertDlg(DLG_WIDTH, DLG_HEIGHT, std::move(callback), keyListener);
    lark::LabelBMFont* label =
        ZvGameFonts::createInkLabel(text, textArea.width, lark::TextHAlignment::Center);
    label->setAnchorPoint(lark::Vec2(0.5f, 0.5f));
    label->setPosition(textPosition);
    dlg->contentNode->addChild(label);
    if (parent) {
        parent->addChild(dlg, order);
    }
    return dlg;
}

lark::Node* ZvAlertDlg::showAlert(const std::string& text, lark::Node* parent, int order,
                                  Callback callback, lark::EventListenerKeyboard* keyListener) {
    ZvAlertDlg* dlg = open(text, parent, order, std::move(callback), keyListener,
                           lark::Size(480, 220), lark::Vec2(0, 20));
    // The only button has tag 0, so the callback gets 0 whether the player taps it or presses the
    // back key.
    dlg->addCmdBtnsList(
        {ZvAlertDlgBtnCmd::create("cm_btn_ok.png", "cm_btn_ok_on.png", 0, lark::Vec2(0, -120))});
    dlg->showDlgPage();
    return dlg->contentNode;
}

lark::Node* ZvAlertDlg::showAskDlg(const std::string& text, lark::Node* parent, int order,
                                   Callback callback, lark::EventListenerKeyboard* keyListener) {
    ZvAlertDlg* dlg = open(text, parent, order, std::move(callback), keyListener,
                           lark::Size(480, 220), lark::Vec2(0, 20));
    // Only the OK button yields 1. The close button and the back key both yield 0, so callers can
    // treat 0 as a refusal.
    dlg->addCmdBtnsList(
        {ZvAlertDlgBtnCmd::create("cm_btn_ok.png", "cm_btn_ok_on.png", 1, lark::Vec2(80, -120)),
         ZvAlertDlgBtnCmd::create("cm_btn_close.png", "cm_btn_close_on.png", 0,
                                  lark::Vec2(-80, -120))});
    dlg->showDlgPage();
    return dlg->contentNode;
}

lark::Node* ZvAlertDlg::showWaittingDlg(const std::string& text, lark::Node* parent, int order,
                                        Callback callback,
                                        lark::EventListenerKeyboard* keyListener) {
    if (wattingDlg) {
        ZvAlertDlg* previous = wattingDlg;
        // Cleared first, because closing runs the old dialog's callback, and that may itself show
        // or hide a waiting dialog.
        wattingDlg = nullptr;
        previous->onAlertDlgCloseDone();  // at once, without the closing animation
    }
    // One that is already shrinking is finished early as well, so its callback runs before the new
    // dialog opens.
    if (ZvAlertDlg* shrinking = shrinkingWaitingDlg) {
        shrinkingWaitingDlg = nullptr;
        shrinking->onAlertDlgCloseDone();
    }
    ZvAlertDlg* dlg = open(text, parent, order, std::move(callback), keyListener,
                           lark::Size(480, 160), lark::Vec2(0, -40));
    dlg->isWaitingDlg = true;
    lark::Sprite* icon = lark::Sprite::createWithSpriteFrameName("cm_idv_icon.png");
    icon->setPosition(lark::Vec2(0, 60));
    // 150 degrees in half a second make a full turn every 1.2 seconds.
    icon->runAction(lark::RepeatForever::create(lark::RotateBy::create(0.5f, 150.0f)));
    dlg->contentNode->addChild(icon);
    wattingDlg = dlg;
    dlg->showDlgPage();
    return dlg->contentNode;
}

// Does nothing when no waiting dialog is shown, so it can be called without checking.
void ZvAlertDlg::hideWaittingDlg() {
    if (ZvAlertDlg* dlg = wattingDlg) {
        wattingDlg = nullptr;
        dlg->closeAlertDlg();
    }
}

// Builds the dim layer, the panel and an empty menu. Positions inside contentNode count from the
// panel's centre: a button at y -120 on a panel 280 high sits 20 above the lower edge.
void ZvAlertDlg::initAlertDlg(float width, float height, Callback onClosed,
                              lark::EventListenerKeyboard* keyListener) {
    callback = std::move(onClosed);
    lark::Size win = lark::Director::getInstance()->getWinSize();
    ZvDialogFrame::addDimLayer(this, ZvDialogFrame::ALERT_DIM_ALPHA);

    panel = ZvDialogFrame::addPanel(
        this, lark::Size(std::max(width, MIN_PANEL_SIDE), std::max(height, MIN_PANEL_SIDE)));
    panel->setPosition(lark::Vec2(win.width / 2, win.height / 2));

    contentNode = lark::Node::create();
    const lark::Size& size = panel->getContentSize();
    contentNode->setPosition(lark::Vec2(size.width / 2, size.height / 2));
    panel->addChild(contentNode);
    buttonsMenu = lark::Menu::create();
    buttonsMenu->setPosition(lark::Vec2::ZERO);
    contentNode->addChild(buttonsMenu);

    setVisible(false);
    if (!input) {
        input = new ZvOverlayInput();
        input->attach(this, [this] { backKeyPressed(); });
    }
    parentKeyListener = keyListener;
    if (parentKeyListener) {
        // The page below stops hearing keys already here, before the dialog is visible;
        // showDlgPage then hands the same listener to input.
        parentKeyListener->setEnabled(false);
    }
}

void ZvAlertDlg::showDlgPage() {
    input->open(parentKeyListener);
    setVisible(true);
    ZvDialogFrame::popIn(panel);
}

// The tag given here is what the callback later receives as its result.
void ZvAlertDlg::addCmdBtnsList(const std::vector<ZvAlertDlgBtnCmd*>& buttons) {
    for (ZvAlertDlgBtnCmd* button : buttons) {
        auto* item =
            ZvDialogFrame::createItem(button->normalFrame.c_str(), button->selectedFrame.c_str(),
                                      "", [this](lark::Ref* sender) { onDlgBtnClicked(sender); });
        item->setPosition(button->pos);
        item->setTag(button->tag);
        buttonsMenu->addChild(item);
    }
}

void ZvAlertDlg::onDlgBtnClicked(lark::Ref* sender) {
    if (closing) {
        return;  // the first choice stands
    }
    ZvSound::getInstance()->playGameSound("sounds/se_click");
    result = static_cast<lark::Node*>(sender)->getTag();
    closeAlertDlg();
}

// A waiting dialog ignores the back key, since only the program knows when the wait is over.
void ZvAlertDlg::backKeyPressed() {
    if (isWaitingDlg || closing) {
        return;
    }
    result = 0;
    closeAlertDlg();
}

// Sets closing before the animation, so later taps and key presses change neither the result nor
// the course of closing. A waiting dialog moves from one static pointer to the other, where
// showWaittingDlg can still find it.
void ZvAlertDlg::closeAlertDlg() {
    if (closing) {
        return;
    }
    closing = true;
    if (wattingDlg == this) {
        wattingDlg = nullptr;
    }
    if (isWaitingDlg) {
        shrinkingWaitingDlg = this;
    }
    ZvDialogFrame::shrinkAway(panel, [this] { onAlertDlgCloseDone(); });
}

void ZvAlertDlg::onAlertDlgCloseDone() {
    if (shrinkingWaitingDlg == this) {
        shrinkingWaitingDlg = nullptr;
    }
    retain();  // the callback may drop the last other reference
    // The input is closed before the callback runs, so that the callback can open another dialog
    // or page. The dialog itself leaves its parent only afterwards.
    input->close();
    if (callback) {
        callback(result);
    }
    removeFromParentAndCleanup(true);
    release();
}

void ZvAlertDlg::cleanUpScene() {
    stopAllActions();
    pause();
}
