// The window's place and size between runs: "window.ini" in the settings folder, one
// "key=value" line each for x, y, width and height (screen coordinates).
#pragma once

#include <string>

#include "engine/platform/Backend.h"

class ZvWindowState {
  public:
    static constexpr const char* FILE_NAME = "window.ini";

    /// Reads `path`; false (and `placement` untouched) when it is missing or does not hold
    /// all four numbers within sensible bounds.
    static bool load(const std::string& path, lark::WindowPlacement& placement);
    /// Writes `path` whole or not at all, creating its folder; false when it cannot.
    static bool save(const std::string& path, const lark::WindowPlacement& placement);
};
