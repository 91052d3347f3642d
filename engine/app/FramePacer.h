// Paces shown frames to the animation interval on a device that does not wait for the display
// itself (no vertical sync, or an offscreen surface).
//
// The wait sits between a frame being handed to the device and its being shown, as a display's
// sync would: the frame's work, and the driver's drawing of it, happen inside the frame's time,
// so only a frame whose work outgrows the interval, or a wait that wakes late, shows late.
// Frames are due on a fixed schedule (one interval after the last one was due, not after it
// was shown), so a late frame leaves the next one less time and the pace holds; a frame more
// than half an interval late starts the schedule over rather than hurrying its successors.
#pragma once

#include <chrono>

namespace lark {

class FramePacer {
  public:
    using Clock = std::chrono::steady_clock;

    struct Wait {
        double slackMs = 0;  ///< how long before it was due the frame was ready (< 0: after)
        double lateMs = 0;   ///< how long after it was due the wait ended
    };

    /// When the frame after one due at `previous` is due, at `now`: one interval later, or
    /// `now` when that is more than half an interval ago.
    static Clock::time_point nextDue(Clock::time_point previous, Clock::duration interval,
                                     Clock::time_point now);

    /// Waits until the next frame is due (one `interval` after the previous).
    Wait waitForNextFrame(Clock::duration interval);
    /// Starts the schedule over from now (after time without frames, such as in the background).
    void restart();

  private:
    Clock::time_point due_ = Clock::now();
};

}  // namespace lark
