// Asks the system's scheduler to treat the calling thread as one that must wake on time.
//
// On a machine whose cores are all busy, a thread that wakes from a sleep waits its turn behind
// the others' time slices (about 3 ms each on Linux), so a frame loop's wait wakes several
// milliseconds late. A thread that asks for shorter slices is picked sooner when it wakes
// (Linux 6.12 and later, and any user may ask; desktop Linux only); its share of the processor
// stays the same.
#pragma once

#include <chrono>

namespace lark {

class ThreadScheduling {
  public:
    /// Asks for time slices of `slice` for the calling thread, keeping its niceness; false where
    /// the system has no such request or refuses it, or the thread is not in the ordinary
    /// class. Nothing else changes, and a kernel without custom slices ignores the request.
    static bool requestShortSlices(std::chrono::microseconds slice);
};

}  // namespace lark
