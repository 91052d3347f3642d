/*
 * Counts deletions to check when reference-counted objects die: after the autorelease pool is
 * drained, and not when a pointer is assigned to itself.
 */
#include "engine/base/Ref.h"

#include <gtest/gtest.h>

namespace {

class Probe : public lark::Ref {
  public:
    // The counter belongs to the test, so it can still be read once the probe is gone.
    explicit Probe(int* deletions) : deletions_(deletions) {}
    ~Probe() override { ++*deletions_; }

  private:
    int* deletions_;
};

TEST(AutoreleasePool, ReleasesOnceAtDrainAndKeepsRetainedObjects) {
    int deletions = 0;
    auto* kept = new Probe(&deletions);
    auto* dropped = new Probe(&deletions);
    kept->autorelease();
    dropped->autorelease();
    // The count goes from 1 to 2, and the pool's release brings it back to 1.
    kept->retain();

    lark::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    EXPECT_FALSE(lark::AutoreleasePool::getInstance().contains(kept));

    kept->release();
    EXPECT_EQ(deletions, 2);
}

TEST(AutoreleasePool, SafeAssignToItselfKeepsTheObject) {
    int deletions = 0;
    auto* probe = new Probe(&deletions);
    lark::Ref* slot = probe;
    // Releasing the old value before retaining the new one would take the count from 1 to 0 and
    // delete the object.
    lark::safeAssign(slot, static_cast<lark::Ref*>(probe));
    EXPECT_EQ(deletions, 0);
    EXPECT_EQ(probe->getReferenceCount(), 1u);
    probe->release();
    EXPECT_EQ(deletions, 1);
}

}  // namespace
