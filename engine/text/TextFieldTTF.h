// An editable one-line text in a TrueType font. While attached to the keyboard it takes the
// typed characters; its delegate may refuse an insertion or a deletion. Shows a placeholder
// while empty.
#pragma once

#include <cstddef>
#include <string>

#include "engine/text/LabelTTF.h"
#include "engine/text/TextFieldDelegate.h"

namespace lark {

class EventListenerKeyboard;

class TextFieldTTF : public LabelTTF {
  public:
    static TextFieldTTF* create(const std::string& placeholder, const std::string& fontFile,
                                float fontSize);

    void setDelegate(TextFieldDelegate* delegate) { delegate_ = delegate; }
    TextFieldDelegate* getDelegate() const { return delegate_; }
    void setPlaceHolder(const std::string& placeholder);
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setColorSpaceHolder(const Color3B& color);
    void setTextColor(const Color3B& color);
    /// The colour of the typed text (the placeholder keeps its own).
    void setColor(const Color3B& color) override { setTextColor(color); }
    void setString(const std::string& text) override;
    /// Characters (not bytes) in the text.
    size_t getCharCount() const;

    /// Opens the keyboard for this field; false when the delegate refused.
    bool attachWithIME();
    bool detachWithIME();
    bool isAttachedWithIME() const { return attached_; }

    /// A typed piece of text as the keyboard delivers it ("\b" deletes backwards).
    void handleTypedText(const std::string& text);
    void deleteBackward();

    void onExit() override;

  protected:
    TextFieldTTF() = default;

  private:
    void refresh();

    std::string placeholder_;
    Color3B textColor_ = Color3B::WHITE;
    Color3B placeholderColor_ = Color3B::GRAY;
    TextFieldDelegate* delegate_ = nullptr;
    EventListenerKeyboard* keyboard_ = nullptr;
    bool attached_ = false;
};

}  // namespace lark
