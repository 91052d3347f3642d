// The dialog in which the player types a short text (the player's name): a prompt, an input
// box whose field opens the keyboard when tapped, OK and close. Typed and deleted characters
// fly in and out; at most 8 characters are kept.
#pragma once

#include <functional>
#include <string>

#include "app/ZvGameUtils.h"
#include "engine/scene/Layer.h"
#include "engine/text/TextFieldTTF.h"
#include "ui/ZvOverlayInput.h"

namespace lark {
class Action;
class LabelBMFont;
class LayerColor;
class MenuItemSprite;
}  // namespace lark

class ZvTextInputDlg : public lark::Layer, public lark::TextFieldDelegate {
  public:
    using Callback = std::function<void(const std::string& text)>;
    static constexpr float TAP_SLOP = 10.0f;
    /// The typing font: it has Chinese and Japanese glyphs as well as Latin ones, so whatever
    /// the player types shows as typed (the game's bitmap font holds only its own texts).
    static constexpr const char* FIELD_FONT = "fonts/wqy-microhei.ttc";

    static ZvTextInputDlg* showTextInputer(const std::string& prompt, lark::Node* parent, int order,
                                           Callback callback,
                                           lark::EventListenerKeyboard* keyListener);
    ~ZvTextInputDlg() override;

    bool initTextInputerDlg(Callback callback, lark::EventListenerKeyboard* keyListener);
    void showInputDlg(const std::string& prompt);
    void setDefaultText(const std::string& text);
    std::string getInputedText();

    void menuOKBtnCallback(lark::Ref* sender);
    void menuCloseBtnCallback(lark::Ref* sender);
    void backKeyPressed();
    void hideDlg();
    void hideDlgOver();
    void checkInputText();
    void onClickTrackNode(bool inside);

    bool onTextFieldAttachWithIME(lark::TextFieldTTF* field) override;
    bool onTextFieldDetachWithIME(lark::TextFieldTTF* field) override;
    bool onTextFieldInsertText(lark::TextFieldTTF* field, const char* text, size_t length) override;
    bool onTextFieldDeleteBackward(lark::TextFieldTTF* field, const char* text,
                                   size_t length) override;

    lark::TextFieldTTF* getTextField() const { return textField; }
    /// The box around the field: a tap in it, or Enter on its key frame, opens the keyboard.
    lark::Node* getInputBox() const { return inputBox; }
    lark::Node* getPanelLayer() const { return panelLayer; }
    lark::MenuItemSprite* getOkButton() const { return btnOK; }
    lark::MenuItemSprite* getCloseButton() const { return btnClose; }
    const lark::Rect& getTapRect() const { return tapRect; }
    bool isFieldAttached() const { return fieldAttached; }

  private:
    ZvTextInputDlg() = default;
    bool onTouchBegan(lark::Touch* touch);
    void onTouchEnded(lark::Touch* touch);

    Callback callback;
    lark::LayerColor* dimLayer = nullptr;
    lark::Layer* panelLayer = nullptr;
    lark::LabelBMFont* titleLabel = nullptr;
    lark::TextFieldTTF* textField = nullptr;
    lark::Node* inputBox = nullptr;
    lark::Action* blinkAction = nullptr;
    bool fieldAttached = false;
    int maxLength = int(ZvGameUtils::MAX_NAME_LENGTH);
    lark::Rect tapRect;
    lark::Vec2 touchStart;
    lark::MenuItemSprite* btnOK = nullptr;
    lark::MenuItemSprite* btnClose = nullptr;
    ZvOverlayInput input;
};
