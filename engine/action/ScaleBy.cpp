/*
 * Converts factors into deltas at the start and leaves the per-frame work to the inherited update.
 */
#include "engine/action/ScaleBy.h"

#include "engine/scene/Node.h"

namespace lark {

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    auto* action = new ScaleBy();
    action->initWithDuration(duration);
    action->endX_ = factorX;
    action->endY_ = factorY;
    return autoreleased(action);
}

void ScaleBy::startWithTarget(Node* target) {
    // Calls the interval base, not ScaleTo, because endX_ and endY_ hold factors here: a scale of
    // 2 with factor 1.5 gives a delta of 1.
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    deltaX_ = startX_ * endX_ - startX_;
    deltaY_ = startY_ * endY_ - startY_;
}

}  // namespace lark
