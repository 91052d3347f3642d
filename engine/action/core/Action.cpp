/*
 * Stopping clears target_ but keeps originalTarget_, so the last node can still be looked up.
 */
#include "engine/action/core/Action.h"

namespace lark {

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

void Action::update(float) {}

}  // namespace lark
