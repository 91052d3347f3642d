// The system asking the program to end (Ctrl+C in its terminal, a logout, `kill`): SIGINT,
// SIGTERM and SIGHUP become the same quit as closing the window, so the game ends its frame and
// saves as it does then. A second signal ends the process at once, should the first exit hang.
#pragma once

namespace lark {

class QuitSignals {
  public:
    /// Takes over the three signals, except one the starter chose to ignore (a shell's
    /// background job ignores Ctrl+C, nohup the hang-up): that one stays ignored.
    static void install();
    /// True once after each signal: the devices turn it into a quit event.
    static bool takeRequest();
    /// As a signal would (tests).
    static void request();
};

}  // namespace lark
