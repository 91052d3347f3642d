// The objects the last test of a process autoreleased are released before the process ends, as
// the end of a frame would release them, so that leak detection reports only real leaks.
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"

namespace {

class DrainPoolAtExit : public ::testing::Environment {
  public:
    void TearDown() override { lark::AutoreleasePool::getInstance().clear(); }
};

// gtest owns the environment and runs its TearDown after the last test.
[[maybe_unused]] ::testing::Environment* const drain =
    ::testing::AddGlobalTestEnvironment(new DrainPoolAtExit);

}  // namespace
