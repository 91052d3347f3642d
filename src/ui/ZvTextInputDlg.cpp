/*
 * Runs a modal dialog for one short text, from the pop-up to the callback that receives the
 * result. showTextInputer() builds the hidden dialog, hooks up its input and then shows it with
 * the prompt. A tap on the box attaches the field to the keyboard, and the field reports back
 * through the delegate methods, which blink, animate and trim the text. OK, close and the back key
 * all go through hideDlg(), whose animation leads to hideDlgOver(); only there does the opener get
 * its back key again. Of the three, OK alone passes the text on.
 */
#include "ui/ZvTextInputDlg.h"

#include <cmath>

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/Touch.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "platform/ZvSound.h"
#include "ui/ZvDialogFrame.h"
#include "ui/ZvGameFonts.h"

namespace {
const lark::Vec2 BOX_POSITION(0, -10);
const lark::Size BOX_SIZE(500, 50);

void playClick() {
    ZvSound::getInstance()->playGameSound("sounds/se_click");
}

// Runs the flight and then takes the label out of its parent, so typed and deleted letters leave
// no nodes behind.
lark::Action* flyAndVanish(lark::Node* label, lark::FiniteTimeAction* flight) {
    return label->runAction(lark::Sequence::create(flight, lark::RemoveSelf::create(true)));
}
}  // namespace

ZvTextInputDlg* ZvTextInputDlg::showTextInputer(const std::string& prompt, lark::Node* parent,
                                                int order, Callback callback,
                                                lark::EventListenerKeyboard* keyListener) {
    auto* dlg = new ZvTextInputDlg();
    if (!dlg->initTextInputerDlg(std::move(callback), keyListener)) {
        // The dialog has not been handed to the autorelease pool yet, so a failed init is undone
        // with a plain delete and the parent is left untouched.
        delete dlg;
        return nullptr;
    }
    dlg->autorelease();
    if (parent) {
        parent->addChild(dlg, order);
    }
    dlg->showInputDlg(prompt);
    return dlg;
}

ZvTextInputDlg::~ZvTextInputDlg() {
    if (blinkAction) {
        blinkAction->release();
    }
}

bool ZvTextInputDlg::initTextInputerDlg(Callback onOk, lark::EventListenerKeyboard* keyListener) {
    if (!init()) {
        return false;
    }
    callback = std::move(onOk);
    lark::Director* director = lark::Director::getInstance();
    lark::Size visible = director->getVisibleSize();
    dimLayer = ZvDialogFrame::addDimLayer(this, ZvDialogFrame::TEXT_INPUT_DIM_ALPHA, 0);

    panelLayer = lark::Layer::create();
    panelLayer->setContentSize(lark::Size::ZERO);
    panelLayer->setCascadeOpacityEnabled(true);
    // The panel, buttons and box are laid out around this point: in a 640 x 1136 window it is
    // (320, 688), 120 above the centre.
    panelLayer->setPosition(lark::Vec2(visible.width / 2, visible.height / 2 + 120));
    addChild(panelLayer, 1);
    lark::Scale9Sprite* panel = lark::Scale9Sprite::createWithSpriteFrameName(
        "cm_dlgbg01.png", lark::Rect(80, 80, 140, 140));
    panel->setContentSize(lark::Size(600, 250));
    panel->setAnchorPoint(lark::Vec2(0.5f, 0.5f));
    panelLayer->addChild(panel);

    btnOK = ZvDialogFrame::createItem("cm_btn_ok.png", "cm_btn_ok_on.png", "",
                                      [this](lark::Ref* s) { menuOKBtnCallback(s); });
    btnOK->setPosition(lark::Vec2(100, -100));
    btnClose = ZvDialogFrame::createItem("cm_btn_close.png", "cm_btn_close_on.png", "",
                                         [this](lark::Ref* s) { menuCloseBtnCallback(s); });
    btnClose->setPosition(lark::Vec2(-100, -100));
    lark::Menu* menu = lark::Menu::create();
    menu->setPosition(lark::Vec2::ZERO);
    menu->addChild(btnOK);
    menu->addChild(btnClose);
    panelLayer->addChild(menu, 1);

    lark::Scale9Sprite* box = lark::Scale9Sprite::createWithSpriteFrameName(
        "cm_input_boxbg01.png", lark::Rect(15, 15, 10, 10));
    box->setContentSize(BOX_SIZE);
    box->setAnchorPoint(lark::Vec2(0.5f, 0.5f));
    box->setCascadeOpacityEnabled(true);
    box->setPosition(BOX_POSITION);
    // A player on a keyboard frames the box with the arrows and opens it with Enter (a tap at
    // its centre), as a finger would; without that only a mouse could type a name.
    box->setKeyFocusable(true);
    // Drawn after the buttons, so that a walk's first step (the first in drawing order) frames
    // OK: a name typed with the mouse's help is confirmed by an arrow and Enter, not reopened.
    panelLayer->addChild(box, 1);
    inputBox = box;
    titleLabel = ZvGameFonts::createInkLabel("");
    titleLabel->setAnchorPoint(lark::Vec2(0.5f, 0.5f));
    titleLabel->setPosition(lark::Vec2(0, 60));
    panelLayer->addChild(titleLabel);
    textField = lark::TextFieldTTF::create("", FIELD_FONT, 28);
    textField->setTextColor(lark::Color3B{33, 33, 99});
    textField->setAnchorPoint(lark::Vec2(0.5f, 0.5f));
    textField->setPosition(BOX_POSITION);
    textField->setDelegate(this);
    panelLayer->addChild(textField, 1);

    // A tap a little above or below the box still reaches it.
    tapRect =
        lark::Rect(BOX_POSITION.x - BOX_SIZE.width / 2, BOX_POSITION.y - BOX_SIZE.height / 2 - 20,
                   BOX_SIZE.width, BOX_SIZE.height + 40);
    // One blink lasts 1.1 seconds: half a second of waiting, 0.3 down to opacity 99 and 0.3 back
    // to 255.
    blinkAction = lark::RepeatForever::create(
        lark::Sequence::create(lark::DelayTime::create(0.5f), lark::FadeTo::create(0.3f, 99),
                               lark::FadeTo::create(0.3f, 255)));
    // The dialog keeps its own reference, because the same action is run at each attach and
    // stopped at each detach; the destructor releases it.
    blinkAction->retain();

    // attach() has to come before setTouchHandlers(), which writes into the listener it creates;
    // open() comes last and switches everything on.
    input.attach(this, [this] { backKeyPressed(); });
    input.setTouchHandlers(
        [this](lark::Touch* t, lark::Event*) { return onTouchBegan(t); }, nullptr,
        [this](lark::Touch* t, lark::Event*) { onTouchEnded(t); },
        [this](lark::Touch*, lark::Event*) { touchStart = lark::Vec2(-1, -1); });  // no tap
    setVisible(false);
    if (keyListener) {
        keyListener->setEnabled(false);
    }
    input.open(keyListener);
    return true;
}

void ZvTextInputDlg::showInputDlg(const std::string& prompt) {
    setVisible(true);
    // A hide still under way is stopped here, so its hideDlgOver() cannot hide the dialog that is
    // being shown.
    panelLayer->stopAllActions();
    panelLayer->setOpacity(0);
    panelLayer->setScale(0.0f);
    panelLayer->runAction(
        lark::Spawn::create(lark::Sequence::create(lark::ScaleTo::create(0.2f, 1.1f),
                                                   lark::ScaleTo::create(0.05f, 1.0f)),
                            lark::FadeIn::create(0.2f)));
    titleLabel->setString(prompt);
}

void ZvTextInputDlg::setDefaultText(const std::string& text) {
    textField->setString(text);
}

std::string ZvTextInputDlg::getInputedText() {
    checkInputText();
    return textField->getString();
}

bool ZvTextInputDlg::onTouchBegan(lark::Touch* touch) {
    touchStart = touch->getLocation();
    return true;
}

void ZvTextInputDlg::onTouchEnded(lark::Touch* touch) {
    lark::Vec2 end = touch->getLocation();
    // The cast to int drops the fraction, so the slop reaches just under 11 on each axis: a move
    // of 10.9 is still a tap, one of 11 is not.
    bool tap = std::abs(int(end.x - touchStart.x)) <= int(TAP_SLOP) &&
               std::abs(int(end.y - touchStart.y)) <= int(TAP_SLOP);
    if (!tap) {
        touchStart = lark::Vec2(-1, -1);
        return;
    }
    // tapRect is in the panel layer's coordinates, hence the conversion. It spans x from -250 to
    // 250 and y from -55 to 35, that is the 50-high box around -10 with 20 added above and below.
    onClickTrackNode(tapRect.containsPoint(panelLayer->convertToNodeSpace(end)));
}

void ZvTextInputDlg::onClickTrackNode(bool inside) {
    if (inside) {
        textField->attachWithIME();
    } else {
        textField->detachWithIME();
    }
}

bool ZvTextInputDlg::onTextFieldAttachWithIME(lark::TextFieldTTF* field) {
    // The flag makes clearing and blinking happen once per attachment: a repeated tap in the box
    // keeps what has been typed, and a detach arms it again.
    if (!fieldAttached) {
        field->setString("");  // the first tap clears the old name for the new one
        field->runAction(blinkAction);
        fieldAttached = true;
    }
    return false;
}

bool ZvTextInputDlg::onTextFieldDetachWithIME(lark::TextFieldTTF* field) {
    checkInputText();
    if (fieldAttached) {
        field->stopAction(blinkAction);
        // The blink may be stopped at a faded moment, so full opacity is put back.
        field->setOpacity(255);
        fieldAttached = false;
    }
    return false;
}

bool ZvTextInputDlg::onTextFieldInsertText(lark::TextFieldTTF* field, const char* text,
                                           size_t length) {
    std::string typed(text, length);
    if (typed == "\n") {
        return false;  // the field closes the keyboard
    }
    // The count is taken before the insertion: with 7 characters in the field and a limit of 8, a
    // chunk of 3 still passes, and checkInputText() cuts the surplus later.
    if (field->getCharCount() >= size_t(maxLength)) {
        return true;
    }
    lark::LabelTTF* flying = lark::LabelTTF::create(typed, FIELD_FONT, 28);
    flying->setColor(lark::Color3B{255, 233, 233});
    flying->setScale(1.5f);
    lark::Vec2 target = field->getPosition();
    if (!field->getString().empty()) {
        // The field is centred on its position, so half its width leads to the end of the text: at
        // (0, -10) and 100 wide the target is (50, -10) and the flight starts at (50, 0).
        target.x += field->getContentSize().width / 2;
    }
    flying->setPosition(target + lark::Vec2(0, 10));
    field->getParent()->addChild(flying, 2);
    flyAndVanish(flying, lark::Spawn::create(lark::MoveTo::create(0.3f, target),
                                             lark::ScaleTo::create(0.3f, 1.0f),
                                             lark::FadeOut::create(0.3f)));
    return false;
}

bool ZvTextInputDlg::onTextFieldDeleteBackward(lark::TextFieldTTF* field, const char* text,
                                               size_t length) {
    lark::LabelTTF* flying = lark::LabelTTF::create(std::string(text, length), FIELD_FONT, 28);
    flying->setAnchorPoint(lark::Vec2::ZERO);
    float x = field->getPositionX() +
              (field->getContentSize().width - flying->getContentSize().width) / 2;
    flying->setPosition(lark::Vec2(x, field->getPositionY()));
    field->getParent()->addChild(flying, 2);
    flyAndVanish(flying, lark::Spawn::create(lark::MoveBy::create(1.0f, lark::Vec2(-100, 0)),
                                             lark::FadeOut::create(1.0f)));
    return false;
}

void ZvTextInputDlg::checkInputText() {
    const std::string& text = textField->getString();
    std::string kept = ZvGameUtils::firstCharacters(text, size_t(maxLength));
    // The field is rewritten only when something was cut: with a limit of 8, "ABCDEFGHIJ" becomes
    // "ABCDEFGH".
    if (kept != text) {
        textField->setString(kept);
    }
}

void ZvTextInputDlg::menuOKBtnCallback(lark::Ref*) {
    playClick();
    hideDlg();
    if (callback) {
        // The callback runs at once, while the panel is still shrinking and the opener's back key
        // is still off.
        callback(getInputedText());
    }
}

void ZvTextInputDlg::menuCloseBtnCallback(lark::Ref*) {
    playClick();
    hideDlg();
}

void ZvTextInputDlg::backKeyPressed() {
    // Takes the same path as the close button, so the text is dropped without the callback.
    menuCloseBtnCallback(nullptr);
}

void ZvTextInputDlg::hideDlg() {
    // The keyboard goes with the dialog, so a hidden field never takes typed keys.
    textField->detachWithIME();
    panelLayer->stopAllActions();
    // The dialog keeps the input during the 0.2 seconds of shrinking; hideDlgOver() gives it back
    // as the last step.
    panelLayer->runAction(lark::Sequence::create(
        lark::Spawn::create(lark::ScaleTo::create(0.2f, 0.0f), lark::FadeOut::create(0.2f)),
        lark::CallFunc::create([this] { hideDlgOver(); })));
}

void ZvTextInputDlg::hideDlgOver() {
    // The dialog's own back key goes quiet with it, so a hidden dialog cannot wake the opener
    // while another page is up.
    input.close();
    setVisible(false);
}
