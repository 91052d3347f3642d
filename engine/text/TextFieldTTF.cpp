/*
 * Edits a one-line text and shows a placeholder while it is empty. The placeholder goes through
 * renderText, so getString stays empty and refresh can tell which of the two colours applies.
 * Attaching creates a keyboard listener that feeds handleTypedText; typed text and deletions are
 * put to the delegate first and then go through setString, which renders the result.
 */
#include "engine/text/TextFieldTTF.h"

#include <SDL.h>

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/scene/Director.h"

namespace lark {

namespace {
// In UTF-8 the bytes after the first of a character have the form 10xxxxxx, so skipping them finds
// where characters start.
bool isContinuationByte(char c) {
    return (uint8_t(c) & 0xC0) == 0x80;
}
}  // namespace

TextFieldTTF* TextFieldTTF::create(const std::string& placeholder, const std::string& fontFile,
                                   float fontSize) {
    auto* field = new TextFieldTTF();
    field->autorelease();
    field->placeholder_ = placeholder;
    field->initFont(fontFile, fontSize, 0.0f, TextHAlignment::Left);
    field->setString("");
    return field;
}

void TextFieldTTF::setString(const std::string& text) {
    LabelTTF::setString(text);
    refresh();
}

void TextFieldTTF::refresh() {
    const bool empty = getString().empty();
    if (empty) {
        renderText(placeholder_);
    }
    // Called on Sprite by name: this class's own setColor leads back to refresh and would recurse
    // without end.
    Sprite::setColor(empty ? placeholderColor_ : textColor_);
}

void TextFieldTTF::setPlaceHolder(const std::string& placeholder) {
    placeholder_ = placeholder;
    refresh();
}

void TextFieldTTF::setColorSpaceHolder(const Color3B& color) {
    placeholderColor_ = color;
    refresh();
}

void TextFieldTTF::setTextColor(const Color3B& color) {
    textColor_ = color;
    refresh();
}

size_t TextFieldTTF::getCharCount() const {
    size_t count = 0;
    for (char c : getString()) {
        count += isContinuationByte(c) ? 0 : 1;
    }
    return count;
}

bool TextFieldTTF::attachWithIME() {
    if (attached_) {
        return true;
    }
    // Asked before anything changes, so a refusal leaves the field detached.
    if (delegate_ && delegate_->onTextFieldAttachWithIME(this)) {
        return false;
    }
    attached_ = true;
    keyboard_ = EventListenerKeyboard::create();
    keyboard_->onTextInput = [this](const std::string& text, Event*) { handleTypedText(text); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyboard_,
                                                                                          this);
    // The desktop's keyboard types only while a field asks for it.
    SDL_StartTextInput();
    return true;
}

bool TextFieldTTF::detachWithIME() {
    if (!attached_) {
        return true;
    }
    if (delegate_ && delegate_->onTextFieldDetachWithIME(this)) {
        return false;
    }
    attached_ = false;
    Director::getInstance()->getEventDispatcher()->removeEventListener(keyboard_);
    keyboard_ = nullptr;
    SDL_StopTextInput();
    return true;
}

void TextFieldTTF::onExit() {
    detachWithIME();
    LabelTTF::onExit();
}

void TextFieldTTF::handleTypedText(const std::string& text) {
    if (!attached_ || text.empty()) {
        return;
    }
    if (text == "\b") {
        deleteBackward();
        return;
    }
    // The text before the first break and the break itself are offered separately, so refusing one
    // does not stop the other: "ab\n" offers "ab", then "\n". Without a break, substr takes the
    // whole text.
    const size_t lineBreak = text.find('\n');
    const std::string typed = text.substr(0, lineBreak);
    if (!typed.empty() &&
        !(delegate_ && delegate_->onTextFieldInsertText(this, typed.c_str(), typed.size()))) {
        setString(getString() + typed);
    }
    if (lineBreak != std::string::npos &&
        !(delegate_ && delegate_->onTextFieldInsertText(this, "\n", 1))) {
        detachWithIME();
    }
}

void TextFieldTTF::deleteBackward() {
    const std::string& text = getString();
    if (text.empty()) {
        return;
    }
    // Steps back from the last byte to the lead byte of its character: for "aé" (61 C3 A9) start
    // goes from 2 to 1, so both bytes of "é" go and "a" stays.
    size_t start = text.size() - 1;
    while (start > 0 && isContinuationByte(text[start])) {
        --start;
    }
    const std::string deleted = text.substr(start);
    if (delegate_ && delegate_->onTextFieldDeleteBackward(this, deleted.c_str(), deleted.size())) {
        return;
    }
    setString(text.substr(0, start));
}

}  // namespace lark
