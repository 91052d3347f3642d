#include "platform/ZvDesktopPaths.h"

#include <pwd.h>
#include <unistd.h>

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

std::string ZvDesktopPaths::homeDir() {
    const char* home = std::getenv("HOME");
    if (home && *home == '/') {
        return home;
    }
    // A session started without HOME (a service, `env -i`, a cron job) still has a home in the
    // account database; "." would put the save wherever the game happened to be started.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && *found->pw_dir == '/') {
        return found->pw_dir;
    }
    return ".";  // an account without a home: the working folder is all there is
}

std::string ZvDesktopPaths::xdgHome(const char* variable, const char* underHome) {
    const char* base = std::getenv(variable);
    // Relative values are invalid in the XDG rules: the folder would move with the working
    // folder, and a start from elsewhere would find nothing. They fall back like an unset one.
    if (base && *base == '/') {
        return std::string(base) + "/" + APP_FOLDER + "/";
    }
    return homeDir() + "/" + underHome + "/" + APP_FOLDER + "/";
}

std::string ZvDesktopPaths::configDir() {
    return xdgHome("XDG_CONFIG_HOME", ".config");
}
