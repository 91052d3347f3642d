#include "engine/platform/WindowBackend.h"

#include "engine/base/Log.h"
#include "engine/platform/HeadlessBackend.h"

namespace lark {

// Until the SDL/GL device lands here, a windowed run plays headless at the window's size.
std::unique_ptr<Backend> createWindowBackend(const WindowConfig& config) {
    log("window backend not built yet: running without a window");
    return std::make_unique<HeadlessBackend>(config.size);
}

}  // namespace lark
