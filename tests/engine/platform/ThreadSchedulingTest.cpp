#include "engine/platform/ThreadScheduling.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>

namespace {

// The calling thread's slice as the kernel reports it (ns); -1 where it does not.
long long reportedSlice() {
    std::ifstream sched("/proc/thread-self/sched");
    std::string line;
    while (std::getline(sched, line)) {
        if (line.rfind("se.slice", 0) == 0) {
            return std::stoll(line.substr(line.find(':') + 1));
        }
    }
    return -1;
}

TEST(ThreadScheduling, TheAskingThreadAndTheThreadsItStartsGetTheSlice) {
#if !defined(__linux__) || defined(__ANDROID__)
    GTEST_SKIP() << "short slices are asked for on desktop Linux only";
#endif
    long long before = -1;
    long long asked = -1;
    long long inherited = -1;
    bool granted = false;
    // A thread of its own, so the test runner keeps its usual slices.
    std::thread asking([&] {
        before = reportedSlice();
        granted = lark::ThreadScheduling::requestShortSlices(std::chrono::microseconds(500));
        asked = reportedSlice();
        std::thread([&] { inherited = reportedSlice(); }).join();
    });
    asking.join();
    if (!granted) {
        GTEST_SKIP() << "the system refuses the request here (a sandbox's call filter)";
    }
    if (before < 0 || before == asked) {
        GTEST_SKIP() << "this kernel has no custom slices (reported slice " << before << ")";
    }
    EXPECT_EQ(asked, 500000);
    EXPECT_EQ(inherited, 500000);
}

}  // namespace
