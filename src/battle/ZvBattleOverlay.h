// The base of the battle's overlay pages (pause, result): a dimmed screen with a dialog in
// the middle that takes the touches and the back key while it is shown, and hands the back
// key back to the battle when it closes.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Layer.h"
#include "ui/ZvOverlayInput.h"

namespace lark {
class Button;
class EventListenerKeyboard;
}  // namespace lark

class ZvBattleOverlay : public lark::Layer {
  public:
    virtual void backKeyPressed() = 0;

  protected:
    ZvBattleOverlay() = default;
    /// Builds the dim layer, the dialog of `dialogSize` and the listeners; hidden until opened.
    bool initOverlay(const lark::Size& dialogSize);
    /// Shows the page; `opener` (the battle's key listener) stays disabled while it is shown.
    void openOverlay(lark::EventListenerKeyboard* opener);
    /// Hides the page and gives the back key back to the opener.
    void closeOverlay();
    /// A button of the dialog at `at`.
    lark::Button* addButton(const std::string& normal, const std::string& pressed,
                            const lark::Vec2& at, std::function<void(lark::Ref*)> onClick);

    /// The page's own back-key listener, handed to the pages it opens on top of itself.
    lark::EventListenerKeyboard* getOwnKeyListener() const { return input_.keyListener(); }

    lark::Node* dialog_ = nullptr;
    bool hiding_ = false;

  private:
    ZvOverlayInput input_;
};
