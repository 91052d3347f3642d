/*
 * Ignores the time passed and marks itself done before applying the effect, so isDone() is already
 * true inside update.
 */
#include "engine/action/core/ActionInstant.h"

namespace lark {

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    done_ = true;
    update(1.0f);
}

}  // namespace lark
