// The pool that holds autoreleased objects until the frame ends.
#pragma once

#include <vector>

namespace lark {

class Ref;

/// The objects waiting for their deferred release; drained once per frame by the director.
class AutoreleasePool {
  public:
    static AutoreleasePool& getInstance();
    void addObject(Ref* object) { objects_.push_back(object); }
    /// Releases every object added since the last drain (objects added meanwhile wait).
    void clear();
    bool contains(const Ref* object) const;

  private:
    std::vector<Ref*> objects_;
};

}  // namespace lark
