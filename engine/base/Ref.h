// Reference counting shared by every engine object: a new object holds one reference;
// autorelease() hands it to the pool, which releases it when the frame ends.
#pragma once

#include <cassert>

#include "engine/base/AutoreleasePool.h"

namespace lark {

class Ref {
  public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref() = default;

    void retain() { ++referenceCount_; }
    /// Drops one reference; the object deletes itself when none is left.
    void release();
    /// Releases the object at the end of the current frame.
    Ref* autorelease();
    unsigned int getReferenceCount() const { return referenceCount_; }

  protected:
    Ref() = default;

  private:
    unsigned int referenceCount_ = 1;
};

/// Hands a new object to the pool and returns it, typed: `return autoreleased(new MoveBy());`
template <typename T>
T* autoreleased(T* object) {
    object->autorelease();
    return object;
}

/// Retains `incoming` before releasing `current`, so assigning an object to itself is safe.
template <typename T>
void safeAssign(T*& current, T* incoming) {
    if (incoming) {
        incoming->retain();
    }
    if (current) {
        current->release();
    }
    current = incoming;
}

}  // namespace lark
