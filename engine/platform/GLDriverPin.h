// Keeps the GL driver loaded until the process ends, in builds checked for leaks.
//
// Mesa's EGL unloads its driver (dlclose) when the display is terminated, which SDL does when
// the video subsystem quits. The driver keeps about 240 bytes in its own globals for as long as
// it is loaded and never frees them, so once it is unloaded LeakSanitizer finds them unreachable
// from a module it can no longer name, and no suppression can match it. Pinned, the driver's
// memory stays reachable from the driver, as it is while a game runs: nothing is reported, and
// a leak of our own (a context or window not destroyed) still is.
#pragma once

// Builds checked for leaks: AddressSanitizer, under g++ or clang.
#if defined(__SANITIZE_ADDRESS__)
#define LARK_PINS_GL_DRIVER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LARK_PINS_GL_DRIVER 1
#endif
#endif
#ifndef LARK_PINS_GL_DRIVER
#define LARK_PINS_GL_DRIVER 0
#endif

namespace lark {

class GLDriverPin {
  public:
    /// Marks every GL driver library loaded now as never to be unloaded, in builds checked for
    /// leaks (LARK_PINS_GL_DRIVER); returns how many are pinned.
    static int pinLoadedDrivers();
    /// How many GL driver libraries are loaded in this process.
    static int countLoadedDrivers();
};

}  // namespace lark
