#include "platform/ZvDesktopPaths.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const char* const APP_FOLDER = "meadow-archer";
// Every asset folder of the game holds the stage table; a folder without it is not one.
const char* const MARKER = "md.dat";

bool sameFolder(const std::string& a, const std::string& b) {
    std::error_code error;
    return !a.empty() && !b.empty() && fs::equivalent(a, b, error);
}

}  // namespace

std::string ZvDesktopPaths::executableDir() {
    std::error_code error;
    fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? "" : program.parent_path().string();
}

std::vector<std::string> ZvDesktopPaths::assetCandidates(const std::string& exeDir,
                                                         const char* xdgDataDirs,
                                                         const std::string& buildBinDir,
                                                         const std::string& sourceAssets) {
    std::vector<std::string> candidates;
    if (!exeDir.empty()) {
        candidates.push_back((fs::path(exeDir).parent_path() / "share" / APP_FOLDER).string());
        if (sameFolder(exeDir, buildBinDir)) {
            candidates.push_back(sourceAssets);
        }
    }
    std::stringstream dirs(xdgDataDirs && *xdgDataDirs ? xdgDataDirs
                                                       : "/usr/local/share:/usr/share");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        // Relative entries are invalid in the XDG rules and would depend on the current folder.
        if (!dir.empty() && dir.front() == '/') {
            candidates.push_back((fs::path(dir) / APP_FOLDER).string());
        }
    }
    candidates.push_back(sourceAssets);
    return candidates;
}

bool ZvDesktopPaths::holdsAssets(const std::string& folder) {
    std::error_code error;
    return fs::is_regular_file(fs::path(folder) / MARKER, error);
}

std::string ZvDesktopPaths::firstWithAssets(const std::vector<std::string>& candidates) {
    for (const std::string& folder : candidates) {
        if (holdsAssets(folder)) {
            return folder;
        }
    }
    return candidates.empty() ? "" : candidates.back();
}

std::string ZvDesktopPaths::findAssetsDir() {
    return firstWithAssets(assetCandidates(executableDir(), std::getenv("XDG_DATA_DIRS"),
                                           MEADOW_BUILD_BIN_DIR, MEADOW_ASSETS_DIR));
}

std::string ZvDesktopPaths::configDir() {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    // Relative values are invalid in the XDG rules; they fall back like an unset one.
    if (configHome && *configHome == '/') {
        return std::string(configHome) + "/" + APP_FOLDER + "/";
    }
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.config/" + APP_FOLDER + "/";
}
