// The window's place and size between runs: "window.ini" in the settings folder, one
// "key=value" line each for x, y, width and height (screen coordinates), and fullscreen and
// maximized (1 or 0; a file without them is a plain window).
#pragma once

#include <string>

#include "engine/platform/Backend.h"

class ZvWindowState {
  public:
    static constexpr const char* FILE_NAME = "window.ini";
    /// A window side smaller than this cannot be used; larger than this no screen shows.
    static constexpr int MIN_SIDE = 160;
    static constexpr int MAX_SIDE = 16384;

    /// Reads `path`; false (and `placement` untouched) when it is missing or does not hold
    /// all four numbers within sensible bounds.
    static bool load(const std::string& path, lark::WindowPlacement& placement);
    /// Writes `path` whole or not at all, creating its folder; false when it cannot.
    static bool save(const std::string& path, const lark::WindowPlacement& placement);
};
