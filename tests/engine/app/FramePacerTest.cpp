#include "engine/app/FramePacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using lark::FramePacer;
using Clock = FramePacer::Clock;
using std::chrono::milliseconds;

// A made-up clock: times are milliseconds after an arbitrary origin.
Clock::time_point at(double ms) {
    return Clock::time_point() + std::chrono::duration_cast<Clock::duration>(
                                     std::chrono::duration<double, std::milli>(ms + 1000));
}

double msOf(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(t - at(0)).count();
}

const Clock::duration kInterval = milliseconds(16);

TEST(FramePacer, NextFrameIsDueOnTheScheduleUnlessMoreThanHalfAFrameIsLost) {
    struct Case {
        double previousDue, now, expectedDue;
        const char* why;
    };
    const std::vector<Case> cases = {
        {100, 101, 116, "ready early: one interval after the last was due"},
        {100, 116, 116, "ready just as due"},
        {100, 121, 116, "a little late: the schedule holds, the next frame gets less time"},
        {100, 124, 116, "half a frame late is still on the schedule"},
        {100, 124.5, 124.5, "more than half a frame late: starts over from now"},
        {100, 180, 180, "frames lost: no burst of frames to catch up"},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(msOf(FramePacer::nextDue(at(c.previousDue), kInterval, at(c.now))),
                         c.expectedDue)
            << c.why;
    }
}

// Frames shown as the loop shows them: each when it is due, or when it is ready if that is
// later, with the wait waking `lateWake` after the due time.
std::vector<double> shownTimes(const std::vector<double>& readyAfterShown,
                               const std::vector<double>& lateWake) {
    std::vector<double> shown;
    double lastShown = 0;
    Clock::time_point due = at(0);
    for (size_t i = 0; i < readyAfterShown.size(); ++i) {
        const double ready = lastShown + readyAfterShown[i];
        due = FramePacer::nextDue(due, kInterval, at(ready));
        lastShown = std::max(msOf(due) + lateWake[i], ready);
        shown.push_back(lastShown);
    }
    return shown;
}

TEST(FramePacer, ALateWakeIsMadeUpByTheNextFrameAndALongFrameRestartsTheSchedule) {
    // Frame 2 wakes 5 ms late; frame 4's work takes 40 ms.
    const std::vector<double> shown = shownTimes({2, 2, 2, 2, 40, 2, 2}, {0, 0, 5, 0, 0, 0, 0});
    const std::vector<double> expected = {16, 32, 53, 64, 104, 120, 136};
    ASSERT_EQ(shown.size(), expected.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_DOUBLE_EQ(shown[i], expected[i]) << "frame " << i;
    }
}

}  // namespace
