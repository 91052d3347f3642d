#include "engine/platform/GLDriverPin.h"

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <string_view>
#include <vector>

namespace lark {

namespace {

// Mesa's drivers: "dri/NAME_dri.so" until 24.x, then a "libgallium-VERSION.so" behind a stub.
bool isGLDriver(std::string_view path) {
    const bool driDriver =
        path.find("/dri/") != std::string_view::npos && path.ends_with("_dri.so");
    return driDriver || path.find("/libgallium") != std::string_view::npos;
}

std::vector<std::string> loadedDriverPaths() {
    std::vector<std::string> paths;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            if (info->dlpi_name && isGLDriver(info->dlpi_name)) {
                static_cast<std::vector<std::string>*>(found)->emplace_back(info->dlpi_name);
            }
            return 0;
        },
        &paths);
    return paths;
}

}  // namespace

int GLDriverPin::pinLoadedDrivers() {
    if (!LARK_PINS_GL_DRIVER) {
        return 0;
    }
    int pinned = 0;
    for (const std::string& path : loadedDriverPaths()) {
        // RTLD_NOLOAD finds the library already loaded; RTLD_NODELETE keeps it past every
        // dlclose, this one included.
        if (void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE)) {
            dlclose(handle);
            ++pinned;
        }
    }
    return pinned;
}

int GLDriverPin::countLoadedDrivers() {
    return int(loadedDriverPaths().size());
}

}  // namespace lark
