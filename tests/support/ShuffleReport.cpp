// A shuffled run names its seed and, at its end, every test that failed, so a failure of the
// whole-suite run can be replayed in the same order. The brief printer the suite runs with says
// neither, and its failures drown among the lines the game itself logs.
#include <gtest/gtest.h>

#include <cstdio>

namespace {

class ShuffleReport : public ::testing::EmptyTestEventListener {
    void OnTestIterationStart(const ::testing::UnitTest& suite, int) override {
        if (GTEST_FLAG_GET(shuffle)) {
            std::printf("Shuffled with seed %d\n", suite.random_seed());
            std::fflush(stdout);
        }
    }

    void OnTestIterationEnd(const ::testing::UnitTest& suite, int) override {
        if (!GTEST_FLAG_GET(shuffle) || suite.failed_test_count() == 0) {
            return;
        }
        std::printf("%d tests failed in the order of seed %d:\n", suite.failed_test_count(),
                    suite.random_seed());
        for (int s = 0; s < suite.total_test_suite_count(); ++s) {
            const ::testing::TestSuite* testSuite = suite.GetTestSuite(s);
            for (int t = 0; t < testSuite->total_test_count(); ++t) {
                const ::testing::TestInfo* test = testSuite->GetTestInfo(t);
                if (test->result()->Failed()) {
                    std::printf("  %s.%s\n", test->test_suite_name(), test->name());
                }
            }
        }
        std::printf("Replay: meadow_tests --gtest_shuffle --gtest_random_seed=%d\n",
                    suite.random_seed());
        std::fflush(stdout);
    }
};

// Registered before main() runs the tests; gtest owns and deletes the listener.
const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ShuffleReport);
    return true;
}();

}  // namespace
