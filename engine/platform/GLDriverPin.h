// Keeps the GL driver loaded until the process ends, in builds checked for leaks.
//
// Mesa's EGL unloads its driver (dlclose) when the display is terminated, which SDL does when
// the video subsystem quits. The driver keeps about 240 bytes in its own globals for as long as
// it is loaded and never frees them, so once it is unloaded LeakSanitizer finds them unreachable
// from a module it can no longer name, and no suppression can match it. Pinned, the driver's
// memory stays reachable from the driver, as it is while a game runs: nothing is reported, and
// a leak of our own (a context or window not destroyed) still is.
#pragma once

namespace lark {

class GLDriverPin {
  public:
    /// True in builds checked for leaks (AddressSanitizer), where the driver is kept loaded.
    static bool isWanted();
    /// Marks every GL driver library loaded now as never to be unloaded, where wanted; returns
    /// how many are pinned.
    static int pinLoadedDrivers();
    /// How many GL driver libraries are loaded in this process.
    static int countLoadedDrivers();
};

}  // namespace lark
