// The few device services a desktop host offers besides the window: rumble and opening links.
#pragma once

#include <string>

namespace lark {

class Device {
  public:
    /// Rumbles the first connected game controller for `milliseconds`; nothing without one.
    static void vibrate(int milliseconds);
    /// Opens a link (a web page, a mailto: address) with the desktop's own handler. Only in a
    /// windowed run: headless runs and tests never start other programs.
    static bool openURL(const std::string& url);
};

}  // namespace lark
