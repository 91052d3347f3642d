/*
 * Stores a window placement as key=value text and reads it back with range checks. load goes
 * through ZvSettingsFile::readValues and takes each number by readNumber; save writes a
 * neighbouring partial file and then renames it over the real one. The key names in both methods
 * must stay the same, or a saved window is not found again.
 */
#include "platform/ZvWindowState.h"

#include "platform/ZvSettingsFile.h"
#include "save/ZvDurableFile.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// A window further off than this is on no screen.
constexpr int MAX_OFFSET = 65536;

bool readNumber(const std::map<std::string, std::string>& values, const char* key, int low,
                int high, int& out) {
    auto found = values.find(key);
    if (found == values.end()) {
        return false;
    }
    const std::string& text = found->second;
    int number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The number must fill the whole text, so "12px" is refused, as is a value too large for int.
    // On any refusal `out` keeps its old value.
    if (error != std::errc() || end != text.data() + text.size() || number < low || number > high) {
        return false;
    }
    out = number;
    return true;
}

}  // namespace

bool ZvWindowState::load(const std::string& path, lark::WindowPlacement& placement) {
    const std::map<std::string, std::string> values = ZvSettingsFile::readValues(path);
    // Values gather in a local copy, so a bad height after a good x leaves the caller's placement
    // untouched.
    lark::WindowPlacement read;
    if (!readNumber(values, "x", -MAX_OFFSET, MAX_OFFSET, read.x) ||
        !readNumber(values, "y", -MAX_OFFSET, MAX_OFFSET, read.y) ||
        !readNumber(values, "width", MIN_SIDE, MAX_SIDE, read.width) ||
        !readNumber(values, "height", MIN_SIDE, MAX_SIDE, read.height)) {
        return false;
    }
    // Missing or unreadable, a window opens plain: never a trap of a screen it cannot leave.
    int flag = 0;
    read.fullscreen = readNumber(values, "fullscreen", 0, 1, flag) && flag == 1;
    // The flag may still hold 1 from the fullscreen line; a missing "maximized" stays false
    // because readNumber's result is tested first.
    read.maximized = readNumber(values, "maximized", 0, 1, flag) && flag == 1;
    placement = read;
    return true;
}

bool ZvWindowState::save(const std::string& path, const lark::WindowPlacement& placement) {
    std::error_code error;
    fs::create_directories(fs::path(path).parent_path(), error);
    // The partial file lies in the same folder as the target, so the rename does not have to cross
    // file systems.
    const std::string partial = path + ".partial";
    std::ostringstream out;
    out << "# Where the Meadow Archer window was when it last closed.\n"
        << "x=" << placement.x << "\ny=" << placement.y << "\nwidth=" << placement.width
        << "\nheight=" << placement.height << "\nfullscreen=" << int(placement.fullscreen)
        << "\nmaximized=" << int(placement.maximized) << "\n";
    if (!ZvDurableFile::writeFresh(partial, out.str())) {
        return false;
    }
    fs::rename(partial, path, error);
    // rename sets this error anew, so an earlier complaint from create_directories does not count
    // here. A folder that could not be made shows up as a failed write.
    return !error;
}
