// Milliseconds since this process started, so a run can say how soon it showed something.
#pragma once

namespace lark {

class ProcessClock {
  public:
    /// Time since the kernel started the process (its start is known to 10 ms).
    static double millisecondsSinceStart();
};

}  // namespace lark
