// In builds checked for leaks the GL driver outlives the window, so the leak check at exit sees the
// driver's own memory as the driver's, still reachable, rather than as a leak of no known module.
#include "engine/platform/GLDriverPin.h"

#if LARK_PINS_GL_DRIVER

#include <gtest/gtest.h>

#include "engine/platform/SdlBackend.h"

namespace lark {
namespace {

TEST(GLDriverPinTest, TheDriverStaysLoadedAfterTheWindowCloses) {
    {
        WindowConfig config;
        config.size = Size(16, 16);
        std::unique_ptr<SdlBackend> window = SdlBackend::create(config);
        ASSERT_NE(window, nullptr) << "the offscreen GL ES surface is needed";
        ASSERT_GT(GLDriverPin::countLoadedDrivers(), 0) << "no driver library found to pin";
    }
    // The window, its context and the video subsystem are gone; without the pin Mesa would
    // have unloaded the driver with the display.
    EXPECT_GT(GLDriverPin::countLoadedDrivers(), 0);
}

}  // namespace
}  // namespace lark

#endif  // LARK_PINS_GL_DRIVER
