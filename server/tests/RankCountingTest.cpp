// Ranks and pages come from counts per score bucket; this checks them against a plain sort of
// the same board, with scores on every bucket edge, many ties and standings that move.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <random>

#include "server/tests/ServerHarness.h"

namespace {

// Each board is modelled in memory beside the store: the test feeds both the same submissions,
// keeps one Standing per player, then sorts these and compares every rank with the store's pages.
// `order` grows with each submission, so no two standings share it and it settles every tie.
struct Standing {
    int score;
    int order;  // submission that set it
    int player;
};

class RankCountingTest : public ::testing::TestWithParam<Backend> {};

TEST_P(RankCountingTest, RanksAndPagesMatchASortedBoard) {
    ServerHarness server(GetParam());
    if (!server.skipReason().empty()) {
        GTEST_SKIP() << server.skipReason();
    }
    ASSERT_TRUE(server.ok()) << server.error();
    SqlLeaderboardStore& store = server.store();

    // Bucket edges of every level (256, 65 536, 16 777 216 scores wide) and the largest score.
    const int edges[] = {0,     1,       255,           256,           257,     65535,  65536,
                         65537, 1 << 24, (1 << 24) - 1, (1 << 24) + 1, 5 << 24, INT_MAX};
    // The fixed seed and plain `%` give each backend the same sequence of players and scores.
    std::mt19937 random(7);
    std::vector<int> ids;
    for (int board : {1, 2}) {
        std::map<int, Standing> truth;  // player -> standing
        int order = 0;
        ASSERT_TRUE(store.inOneTransaction([&] {
            // Players are registered during the first board only; the second reuses their ids, so
            // a player can stand on both.
            if (ids.empty()) {
                for (int i = 0; i < 150; ++i) {
                    ids.push_back(store.registerPlayer({"P" + std::to_string(i), 1, 1, 0}));
                }
            }
            for (int n = 0; n < 400; ++n) {
                // A player who is never drawn gets no entry in `truth` and must not count in the
                // board's total.
                int player = ids[random() % ids.size()];
                int score =
                    random() % 3 == 0 ? edges[random() % std::size(edges)] : int(random() % 3000);
                ++order;
                ASSERT_EQ(store.submitScore({board, player, "P", 1, score, 0}), StoreResult::Ok);
                auto found = truth.find(player);
                // Board 1 replaces a standing only with a higher score, board 2 with any different
                // one. An equal score keeps the old `order` on both: 500 sent third and again
                // ninth stays at 3.
                bool replaces = found == truth.end() || (board == 1 ? score > found->second.score
                                                                    : score != found->second.score);
                if (replaces) {
                    truth[player] = {score, order, player};
                }
            }
        }));
        std::vector<Standing> sorted;
        for (const auto& [player, standing] : truth) {
            sorted.push_back(standing);
        }
        // Higher scores come first, then the earlier `order`.
        std::sort(sorted.begin(), sorted.end(), [](const Standing& a, const Standing& b) {
            return a.score != b.score ? a.score > b.score : a.order < b.order;
        });

        // Each ranked player asks for the seven ranks starting at their own, so pages begin at
        // every position, including inside ties.
        for (size_t i = 0; i < sorted.size(); ++i) {
            RankPage page;
            ASSERT_EQ(
                store.queryPage({board, 0, sorted[i].player, int(i) + 1, int(i) + 7, 0}, page),
                StoreResult::Ok);
            EXPECT_EQ(page.yourRank, int(i) + 1) << "board " << board;
            EXPECT_EQ(page.total, int(sorted.size()));
            // Pages near the end run short: with 140 standings, `i` = 137 asks for ranks 138 to
            // 144 and gets 3 rows.
            size_t expectedRows = std::min<size_t>(7, sorted.size() - i);
            ASSERT_EQ(page.rows.size(), expectedRows) << "page from rank " << i + 1;
            for (size_t r = 0; r < expectedRows; ++r) {
                EXPECT_EQ(page.rows[r].rank, int(i + r) + 1);
                EXPECT_EQ(page.rows[r].playerId, sorted[i + r].player) << "rank " << i + r + 1;
                EXPECT_EQ(page.rows[r].score, sorted[i + r].score);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, RankCountingTest,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres), backendTestName);

}  // namespace
