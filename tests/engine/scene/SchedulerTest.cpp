/*
 * Runs a scheduler on its own, without a director, by feeding it updates of 1/60 s and noting in
 * which frame each callback fires. Interval timers, per-frame updates, pausing and removal are
 * checked by comparing these notes with frame numbers worked out by hand. Local integers serve as
 * targets, since the tests need only a distinct address to schedule, pause and unschedule by. Each
 * test builds its own scheduler, so no timer carries over.
 */
#include "engine/scene/Scheduler.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Firing {
    int frame;
    float dt;
};

// Runs `frames` updates of 1/60 s and notes the frame (1-based) of each call.
void runFrames(lark::Scheduler& scheduler, int frames, int& frame) {
    for (int i = 0; i < frames; ++i) {
        // Raised before the update because callbacks read the same variable, so the first update
        // counts as frame 1. As a reference it keeps counting over several calls.
        ++frame;
        scheduler.update(kFrame);
    }
}

TEST(Scheduler, IntervalTimersFireOnTheFramesTheirIntervalsReach) {
    struct Case {
        float interval;
        unsigned repeat;
        float delay;
        std::vector<int> frames;
    };
    // At 60 updates a second 0.1 s is 6 frames and 0.25 s is 15. The repeat count excludes the
    // first call, so 1 gives two calls. A delay replaces the first interval: 0.2 s gives frame 12,
    // not 18.
    const Case cases[] = {
        {0.1f, lark::Scheduler::REPEAT_FOREVER, 0.0f, {6, 12, 18, 24, 30}},
        {1.0f, lark::Scheduler::REPEAT_FOREVER, 0.0f, {}},  // not within 30 frames
        {0.25f, 1, 0.0f, {15, 30}},                         // once plus one repeat
        {0.1f, 2, 0.2f, {12, 18, 24}},                      // after the delay, then every 0.1
        {0.0f, 3, 0.0f, {1, 2, 3, 4}},                      // every frame, four calls
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "interval " << c.interval << " repeat " << c.repeat
                                        << " delay " << c.delay);
        lark::Scheduler scheduler;
        int target = 0;
        int frame = 0;
        std::vector<Firing> log;
        scheduler.schedule(
            [&](float dt) {
                log.push_back({frame, dt});
            },
            &target, c.interval, c.repeat, c.delay, false, "tick");
        runFrames(scheduler, 30, frame);
        std::vector<int> frames;
        for (const Firing& f : log) {
            frames.push_back(f.frame);
        }
        EXPECT_EQ(frames, c.frames);
    }
}

TEST(Scheduler, CallbackGetsTheTimeSinceItsLastCall) {
    lark::Scheduler scheduler;
    int target = 0, frame = 0;
    std::vector<Firing> log;
    scheduler.schedule([&](float dt) { log.push_back({frame, dt}); }, &target, 0.5f, false, "t");
    runFrames(scheduler, 60, frame);
    // Sixty frames are one second, hence two calls. Each must get the 0.5 s gathered since the
    // call before, not the 1/60 s of the frame.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NEAR(log[0].dt, 0.5f, 1e-5f);
    EXPECT_NEAR(log[1].dt, 0.5f, 1e-5f);
}

TEST(Scheduler, TimersShorterThanAFrameCatchUpWithinReason) {
    lark::Scheduler scheduler;
    int target = 0, frame = 0, quick = 0, tiny = 0;
    scheduler.schedule([&quick](float) { ++quick; }, &target, 0.005f, false, "quick");
    scheduler.schedule([&tiny](float) { ++tiny; }, &target, 1e-9f, false, "tiny");
    runFrames(scheduler, 30, frame);
    // A frame holds 3.33 intervals of 5 ms. The rest must carry over to the next frame: dropping
    // it would give 3 calls a frame, 90 in total.
    EXPECT_EQ(quick, 100) << "half a second of 5 ms ticks";
    // Without the limit, one frame of 1/60 s would ask for over 16 million calls.
    EXPECT_EQ(tiny, 3000) << "a near-zero interval is held to 100 calls a frame";
}

TEST(Scheduler, PausedTargetsWaitAndUnscheduleInsideTheCallbackStopsIt) {
    lark::Scheduler scheduler;
    int a = 0, b = 0, frame = 0;
    int callsA = 0, callsB = 0;
    scheduler.schedule([&](float) { ++callsA; }, &a, 0.0f, false, "a");
    scheduler.schedule(
        [&](float) {
            ++callsB;
            // Removes the timer while its own callback is running, so the scheduler must cope with
            // a timer that disappears in the middle of an update.
            scheduler.unschedule("b", &b);
        },
        &b, 0.0f, false, "b");
    scheduler.pauseTarget(&a);
    runFrames(scheduler, 5, frame);
    EXPECT_EQ(callsA, 0);
    EXPECT_EQ(callsB, 1);
    EXPECT_FALSE(scheduler.isScheduled("b", &b));
    scheduler.resumeTarget(&a);
    runFrames(scheduler, 5, frame);
    // Five calls for the five frames after the resume; the paused ones are not made up for.
    EXPECT_EQ(callsA, 5);
}

TEST(Scheduler, UpdatesRunByPriorityBeforeTimers) {
    lark::Scheduler scheduler;
    int first = 0, second = 0, timer = 0;
    std::vector<char> order;
    // Scheduled first but expected last: updates go before timers whatever the order of the calls,
    // and among updates the lower priority number runs first.
    scheduler.schedule([&](float) { order.push_back('t'); }, &timer, 0.0f, false, "t");
    scheduler.scheduleUpdate([&](float) { order.push_back('2'); }, &second, 5, false);
    scheduler.scheduleUpdate([&](float) { order.push_back('1'); }, &first, -5, false);
    scheduler.update(kFrame);
    EXPECT_EQ(order, (std::vector<char>{'1', '2', 't'}));
    scheduler.unscheduleAllForTarget(&first);
    order.clear();
    scheduler.update(kFrame);
    EXPECT_EQ(order, (std::vector<char>{'2', 't'}));
}

}  // namespace
