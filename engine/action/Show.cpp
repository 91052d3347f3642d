/*
 * Makes the node visible whatever the progress, and does nothing without a target.
 */
#include "engine/action/Show.h"

#include "engine/scene/Node.h"

namespace lark {

Show* Show::create() {
    return autoreleased(new Show());
}

void Show::update(float) {
    if (target_) {
        target_->setVisible(true);
    }
}

}  // namespace lark
