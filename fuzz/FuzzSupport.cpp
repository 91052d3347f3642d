/*
 * Settles one scratch folder on first use and points the engine's writable path at it in the same
 * step. Clearing and writing both go through scratchFolder(), so whichever comes first sets it up.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"

namespace fuzz {

const std::string& scratchFolder() {
    static const std::string folder = [] {
        std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        // mkdtemp replaces the six X's in place, so on success pattern itself holds the new
        // folder's name.
        std::string pattern = base + "/meadow-fuzz-XXXXXX";
        std::string made = mkdtemp(pattern.data()) ? pattern + "/" : base + "/";
        lark::FileUtils::getInstance()->setWritablePath(made);
        return made;
    }();
    return folder;
}

void clearScratchFolder() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(scratchFolder(), error)) {
        std::filesystem::remove_all(entry.path(), error);
    }
}

std::string writeScratchFile(const std::string& name, const std::string& bytes) {
    std::string path = scratchFolder() + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return path;
}

void useGameAssets() {
    // The static's initializer runs once, so a target may call this for every input without adding
    // the path again.
    static const bool done = [] {
        lark::FileUtils::getInstance()->addSearchPath(MEADOW_ASSETS_DIR);
        return true;
    }();
    (void)done;
}

void endFrame() {
    lark::AutoreleasePool::getInstance().clear();
}

}  // namespace fuzz
