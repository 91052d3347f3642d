/*
 * Sets FadeTo's end value to 0; the fade starts from the node's current opacity.
 */
#include "engine/action/FadeOut.h"

namespace lark {

FadeOut* FadeOut::create(float duration) {
    auto* action = new FadeOut();
    action->initWithDuration(duration);
    action->toOpacity_ = 0;
    return autoreleased(action);
}

}  // namespace lark
