// The input side of a modal overlay: a back-key listener and a touch listener that claims every
// touch, both bound to the overlay, and the opener's back-key listener switched off while the
// overlay is shown, so only the top-most screen answers the back key.
#pragma once

#include <functional>

namespace lark {
class Event;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Node;
class Touch;
}  // namespace lark

class ZvOverlayInput {
  public:
    using TouchBegan = std::function<bool(lark::Touch*, lark::Event*)>;
    using TouchHandler = std::function<void(lark::Touch*, lark::Event*)>;

    ZvOverlayInput() = default;
    ZvOverlayInput(const ZvOverlayInput&) = delete;
    ZvOverlayInput& operator=(const ZvOverlayInput&) = delete;
    ~ZvOverlayInput();

    /// A back-key listener bound to `owner` (a screen's own), switched on.
    static lark::EventListenerKeyboard* createBackKeyListener(lark::Node* owner,
                                                              std::function<void()> onBack);
    /// Registers both listeners on `owner`, switched off; `onBack` runs on the back key.
    void attach(lark::Node* owner, std::function<void()> onBack);
    /// Own handlers for the touches the overlay claims (the default claims and ignores them).
    /// `cancelled` runs when the system takes a touch away: it ends the touch without acting
    /// on it, where `ended` would (a drop, a tap).
    void setTouchHandlers(TouchBegan began, TouchHandler moved, TouchHandler ended,
                          TouchHandler cancelled);
    /// Switches the overlay's listeners on and the opener's (may be null) off.
    void open(lark::EventListenerKeyboard* opener);
    /// Switches the opener's listener on again and the overlay's own off.
    void close();

    lark::EventListenerKeyboard* keyListener() const { return keys_; }
    lark::EventListenerTouchOneByOne* touchListener() const { return touches_; }
    lark::EventListenerKeyboard* openerListener() const { return opener_; }

  private:
    lark::EventListenerKeyboard* keys_ = nullptr;
    lark::EventListenerTouchOneByOne* touches_ = nullptr;
    lark::EventListenerKeyboard* opener_ = nullptr;
};
