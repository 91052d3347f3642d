/*
 * Sets FadeTo's end value to 255; the fade starts from the node's current opacity.
 */
#include "engine/action/FadeIn.h"

namespace lark {

FadeIn* FadeIn::create(float duration) {
    auto* action = new FadeIn();
    action->initWithDuration(duration);
    action->toOpacity_ = 255;
    return autoreleased(action);
}

}  // namespace lark
