// The seam where the windowed device (SDL2 with OpenGL ES) plugs in.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Backend.h"

namespace lark {

/// Bits of the drawing surface the application asks for before the window opens.
struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
};

/// Write the frame with this 0-based index to `path` (PNG) right after it is drawn.
struct ScreenshotRequest {
    unsigned frame = 0;
    std::string path;
};

struct WindowConfig {
    Size size{640, 1136};
    /// Where the window opens, when it was remembered; else it opens centred. A place that no
    /// display shows any more is ignored.
    bool hasPosition = false;
    int x = 0;
    int y = 0;
    bool fullscreen = false;
    bool maximized = false;
    std::string title;
    /// A PNG shown as the window's icon; none when empty or unreadable.
    std::string iconPath;
    GLContextAttrs contextAttrs;
    std::vector<ScreenshotRequest> screenshots;
};

/// Opens the window; null (with the reason in the log) when no window can be had. A game
/// asked for a window does not quietly play unseen.
std::unique_ptr<Backend> createWindowBackend(const WindowConfig& config);

}  // namespace lark
