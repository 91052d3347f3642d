#include "engine/platform/WindowBackend.h"

#include "engine/base/Log.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/SdlBackend.h"

namespace lark {

std::unique_ptr<Backend> createWindowBackend(const WindowConfig& config) {
    if (auto window = SdlBackend::create(config)) {
        return window;
    }
    // A machine without a display or GL ES still plays, unseen, at the window's size.
    log("no window could be opened: running without one");
    return std::make_unique<HeadlessBackend>(config.size);
}

}  // namespace lark
