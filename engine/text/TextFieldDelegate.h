// The hooks a text field calls before it changes, so its owner can refuse a change.
#pragma once

#include <cstddef>

namespace lark {

class TextFieldTTF;

/// What a text field asks before it changes; every default lets the change happen.
class TextFieldDelegate {
  public:
    virtual ~TextFieldDelegate() = default;
    /// True refuses to open the keyboard.
    virtual bool onTextFieldAttachWithIME(TextFieldTTF*) { return false; }
    /// True refuses to close it.
    virtual bool onTextFieldDetachWithIME(TextFieldTTF*) { return false; }
    /// True refuses the typed text. A line break ("\n") is offered too; when it is let
    /// through, the field closes the keyboard instead of inserting it.
    virtual bool onTextFieldInsertText(TextFieldTTF*, const char*, size_t) { return false; }
    /// True refuses to delete `text` (the last character).
    virtual bool onTextFieldDeleteBackward(TextFieldTTF*, const char*, size_t) { return false; }
};

}  // namespace lark
