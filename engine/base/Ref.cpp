/*
 * Drops references, deleting the object at zero, or queues it for a later release.
 */
#include "engine/base/Ref.h"

namespace lark {

void Ref::release() {
    assert(referenceCount_ > 0);
    if (--referenceCount_ == 0) {
        delete this;
    }
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

}  // namespace lark
