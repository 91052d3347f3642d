#include "engine/platform/WindowBackend.h"

#include "engine/platform/SdlBackend.h"
#include "engine/platform/ThreadScheduling.h"

namespace lark {

namespace {
// A sixth of the kernel's usual slice: short enough that a frame's wait wakes on time on a busy
// machine, long enough that a frame's work (one to a few milliseconds) is not cut up finely.
constexpr std::chrono::microseconds kFrameLoopSlice(500);
}  // namespace

std::unique_ptr<Backend> createWindowBackend(const WindowConfig& config) {
    // Before the window opens, so the driver's threads inherit the request from this one,
    // which goes on to run the frame loop.
    ThreadScheduling::requestShortSlices(kFrameLoopSlice);
    return SdlBackend::create(config);
}

}  // namespace lark
