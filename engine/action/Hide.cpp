/*
 * Makes the target invisible from update(), whatever the progress value.
 */
#include "engine/action/Hide.h"

#include "engine/scene/Node.h"

namespace lark {

Hide* Hide::create() {
    return autoreleased(new Hide());
}

void Hide::update(float) {
    if (target_) {
        target_->setVisible(false);
    }
}

}  // namespace lark
