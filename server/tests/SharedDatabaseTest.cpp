// Several service processes share one PostgreSQL: each batches its own submissions into one
// transaction, and two batches lock the same rows in whatever order their submissions came.
// No submission may fail for that, and the shared counts must stay right.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "server/SqlLeaderboardStore.h"
#include "server/tests/ThrowawayPostgres.h"

namespace {

TEST(SharedDatabaseTest, TwoProcessesSubmittingToOneDatabaseLoseNoSubmission) {
    std::string skip;
    const std::string url = ThrowawayPostgres::freshDatabase(skip);
    if (!skip.empty()) {
        GTEST_SKIP() << skip;
    }
    ASSERT_FALSE(url.empty());
    // Two stores stand for two processes: each batches its own callers' submissions.
    std::string error;
    auto first = SqlLeaderboardStore::openUrl(url, 4, error);
    ASSERT_TRUE(first) << error;
    auto second = SqlLeaderboardStore::openUrl(url, 4, error);
    ASSERT_TRUE(second) << error;

    constexpr int PLAYERS = 40, THREADS = 16, SUBMISSIONS = 60;
    std::vector<int> ids;
    for (int i = 0; i < PLAYERS; ++i) {
        ids.push_back(first->registerPlayer({"P" + std::to_string(i), 1, 1, 0}));
        ASSERT_GT(ids.back(), 0);
    }
    std::mutex bestMutex;
    std::map<int, int> best;  // player -> best score confirmed
    std::atomic<int> failed{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&, t] {
            SqlLeaderboardStore& store = t % 2 ? *second : *first;
            std::mt19937 random(100 + t);
            for (int n = 0; n < SUBMISSIONS; ++n) {
                const int player = ids[random() % ids.size()];
                // Scores across the count buckets of every level, so that submissions move
                // players between buckets that other submissions also change.
                const int score = int(random() % 3 ? random() % 70000 : random() % (1 << 25));
                if (store.submitScore({1, player, "P", 1, score, 0}) != StoreResult::Ok) {
                    ++failed;
                    continue;
                }
                std::lock_guard lock(bestMutex);
                best[player] = std::max(best[player], score);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failed.load(), 0);

    // Every confirmed best stands, and the counts rank the board as a sort of it does.
    std::vector<int> scores;
    for (const auto& [player, score] : best) {
        scores.push_back(score);
    }
    std::sort(scores.rbegin(), scores.rend());
    for (const auto& [player, score] : best) {
        RankPage page;
        ASSERT_EQ(first->queryPage({1, PERIOD_ALL_TIME, player, 1, 1, 0}, page), StoreResult::Ok);
        EXPECT_EQ(page.total, int(best.size()));
        const int expectedRank =
            int(std::lower_bound(scores.begin(), scores.end(), score, std::greater<>()) -
                scores.begin()) +
            1;
        // Ties rank by time, which the threads do not know: the rank lies among the equal ones.
        const int equal = int(std::count(scores.begin(), scores.end(), score));
        EXPECT_GE(page.yourRank, expectedRank) << "player " << player;
        EXPECT_LT(page.yourRank, expectedRank + equal) << "player " << player;
    }
}

// Processes started together on a new database all create its tables: each must find them
// made by another or make them, and none may fail to start for it (all but one did).
TEST(SharedDatabaseTest, ProcessesStartedTogetherOnANewDatabaseAllStart) {
    std::string skip;
    const std::string url = ThrowawayPostgres::freshDatabase(skip);
    if (!skip.empty()) {
        GTEST_SKIP() << skip;
    }
    ASSERT_FALSE(url.empty());
    constexpr int PROCESSES = 6;
    std::vector<std::string> errors(PROCESSES);
    std::vector<std::unique_ptr<SqlLeaderboardStore>> stores(PROCESSES);
    std::atomic<int> ready{0};
    std::vector<std::thread> starting;
    for (int i = 0; i < PROCESSES; ++i) {
        starting.emplace_back([&, i] {
            ++ready;
            while (ready.load() < PROCESSES) {
                std::this_thread::yield();  // all at once, as far as threads can
            }
            stores[i] = SqlLeaderboardStore::openUrl(url, 1, errors[i]);
        });
    }
    for (std::thread& thread : starting) {
        thread.join();
    }
    for (int i = 0; i < PROCESSES; ++i) {
        ASSERT_TRUE(stores[i]) << errors[i];
        EXPECT_GT(stores[i]->registerPlayer({"P" + std::to_string(i), 1, 1, 0}), 0);
    }
}

}  // namespace
