/*
 * Adds one tagged child to a screen that swallows its touches and silences its back key until
 * letGo() undoes both; the tag is how later calls find the hold again.
 */
#include "ui/ZvInputHold.h"

namespace {
constexpr int HOLD_TAG = 0x484F4C44;
}  // namespace

ZvInputHold* ZvInputHold::holdOn(lark::Node* screen, lark::EventListenerKeyboard* screenKeys) {
    if (ZvInputHold* held = heldOn(screen)) {
        return held;
    }
    auto* hold = new ZvInputHold();
    hold->init();
    hold->autorelease();
    screen->addChild(hold, Z_ORDER, HOLD_TAG);
    hold->input_.attach(hold, nullptr);  // the back key is heard and ignored
    hold->input_.open(screenKeys);
    return hold;
}

ZvInputHold* ZvInputHold::heldOn(const lark::Node* screen) {
    return screen ? dynamic_cast<ZvInputHold*>(screen->getChildByTag(HOLD_TAG)) : nullptr;
}

void ZvInputHold::letGo(lark::Node* screen) {
    if (ZvInputHold* held = heldOn(screen)) {
        // Closing comes first, because removal may destroy the hold and its input_ with it.
        held->input_.close();
        held->removeFromParent();
    }
}
