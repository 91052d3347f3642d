// Holds a screen's input from the moment it has chosen the screen it switches to until it goes:
// a touch anywhere is taken and dropped and the back key does nothing, so a button pressed in
// between cannot open a page or a question that the switch then tears down under the player.
#pragma once

#include "engine/scene/Node.h"
#include "ui/ZvOverlayInput.h"

namespace lark {
class EventListenerKeyboard;
}  // namespace lark

class ZvInputHold : public lark::Node {
  public:
    /// Above every page and dialog a screen opens.
    static constexpr int Z_ORDER = 100000;

    /// Puts a hold on `screen` (once: a second call returns the first hold); `screenKeys`, the
    /// screen's own back-key listener (may be null), is switched off with it.
    static ZvInputHold* holdOn(lark::Node* screen, lark::EventListenerKeyboard* screenKeys);
    /// The hold put on `screen`, or null.
    static ZvInputHold* heldOn(const lark::Node* screen);
    /// Takes the hold off again (the switch did not happen): the screen's back key is on again.
    static void letGo(lark::Node* screen);

  private:
    ZvInputHold() = default;
    ZvOverlayInput input_;
};
