#include "engine/platform/WindowBackend.h"

#include "engine/platform/SdlBackend.h"

namespace lark {

std::unique_ptr<Backend> createWindowBackend(const WindowConfig& config) {
    return SdlBackend::create(config);
}

}  // namespace lark
