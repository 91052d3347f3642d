// The game's client against the real service over loopback, on each storage backend:
// registration, both boards and periods, paging, ties and the 24-hour window.
#include <gtest/gtest.h>

#include <memory>

#include "server/tests/GameClient.h"
#include "server/tests/ServerHarness.h"

namespace {

constexpr int64_t HOUR_MS = 60LL * 60 * 1000;

class LeaderboardFlowTest : public ::testing::TestWithParam<Backend> {
  protected:
    void SetUp() override {
        server = std::make_unique<ServerHarness>(GetParam());
        if (!server->skipReason().empty()) {
            GTEST_SKIP() << server->skipReason();
        }
        ASSERT_TRUE(server->ok()) << server->error();
        client = std::make_unique<GameClient>(server->baseUrl());
    }
    void TearDown() override { forgetPendingRequests(); }

    struct Player {
        int id;
        std::string name;
    };
    Player join(const std::string& name) { return {client->registerPlayer(name), name}; }
    int submit(const Player& p, int board, int score, int level = 3) {
        return client->submit(p.id, p.name, level, board, score);
    }
    /// rank_no:player_id:score for each row.
    static std::vector<std::string> rows(const QueryResult& result) {
        std::vector<std::string> out;
        for (const RankListItem& item : result.items) {
            out.push_back(std::to_string(item.rank_no) + ":" + std::to_string(item.player_id) +
                          ":" + std::to_string(item.score));
        }
        return out;
    }
    static std::string row(int rank, const Player& p, int score) {
        return std::to_string(rank) + ":" + std::to_string(p.id) + ":" + std::to_string(score);
    }

    std::unique_ptr<ServerHarness> server;
    std::unique_ptr<GameClient> client;
};

TEST_P(LeaderboardFlowTest, BoardsKeepTheBestScoreAndTheLatestExperience) {
    Player robin = join("Robin"), wren = join("Wren"), ash = join("Ash");
    ASSERT_GT(robin.id, 0);
    ASSERT_NE(robin.id, wren.id);

    EXPECT_EQ(submit(robin, 1, 500), 0);
    EXPECT_EQ(submit(wren, 1, 700), 0);
    EXPECT_EQ(submit(robin, 1, 300), 0);  // lower than Robin's best: the best stands
    EXPECT_EQ(submit(robin, 2, 9000), 0);
    EXPECT_EQ(submit(wren, 2, 8000), 0);
    EXPECT_EQ(submit(robin, 2, 7000), 0);  // experience keeps the latest value

    QueryResult free = client->query(robin.id, 1, 0, 1, 30);
    ASSERT_EQ(free.code, 0);
    EXPECT_EQ(rows(free), (std::vector<std::string>{row(1, wren, 700), row(2, robin, 500)}));
    EXPECT_EQ(free.yourRank, 2);
    EXPECT_EQ(free.total, 2);

    QueryResult exp = client->query(robin.id, 2, 0, 1, 30);
    ASSERT_EQ(exp.code, 0);
    EXPECT_EQ(rows(exp), (std::vector<std::string>{row(1, wren, 8000), row(2, robin, 7000)}));
    EXPECT_EQ(exp.yourRank, 2);

    // A player who never submitted is known but unranked.
    QueryResult unranked = client->query(ash.id, 1, 0, 1, 30);
    EXPECT_EQ(unranked.code, 0);
    EXPECT_EQ(unranked.yourRank, 0);
    EXPECT_EQ(unranked.total, 2);
    // The service's own refusal reaches the game's callback as its code.
    EXPECT_EQ(client->submit(999999, "Ghost", 1, 1, 10), 1004);
}

TEST_P(LeaderboardFlowTest, NamesAndLevelsRoundTripExactly) {
    // The game shows at most 8 characters of a name, so these stay within that.
    const std::string names[] = {"R\"b\\'<>&", "弓手小明", "🏹Ann🌼", "Zoë café"};
    std::vector<Player> players;
    for (const std::string& name : names) {
        players.push_back(join(name));
        ASSERT_GT(players.back().id, 0) << name;
    }
    for (size_t i = 0; i < players.size(); ++i) {
        ASSERT_EQ(client->submit(players[i].id, players[i].name, int(i) + 10, 1, 100 - int(i)), 0);
    }
    QueryResult page = client->query(players[0].id, 1, 0, 1, 10);
    ASSERT_EQ(page.items.size(), players.size());
    for (size_t i = 0; i < players.size(); ++i) {
        EXPECT_EQ(page.items[i].player_name, names[i]);
        EXPECT_EQ(page.items[i].player_level, int(i) + 10);
    }
    // The service keeps names up to its limit in bytes, longer than the game shows.
    EXPECT_GT(client->registerPlayer(std::string(LeaderboardService::MAX_NAME_BYTES, 'x')), 0);
    // A name change travels with the next submission under the same id.
    ASSERT_EQ(client->submit(players[1].id, "新名字", 42, 1, 1), 0);
    page = client->query(players[0].id, 1, 0, 2, 2);
    ASSERT_EQ(page.items.size(), 1u);
    EXPECT_EQ(page.items[0].player_name, "新名字");
    EXPECT_EQ(page.items[0].player_level, 42);
}

TEST_P(LeaderboardFlowTest, EqualScoresRankByTheirFirstSubmissionAndPagesFollowRanks) {
    // 45 players: scores 1000 - 10 * (i / 3), so every three share a score, submitted in
    // order; the first to reach a score ranks first.
    std::vector<Player> players;
    for (int i = 0; i < 45; ++i) {
        players.push_back(join("P" + std::to_string(i)));
    }
    for (int i = 44; i >= 0; --i) {  // submitted bottom up: time order differs from id order
        ASSERT_EQ(submit(players[i], 1, 1000 - 10 * (i / 3)), 0);
    }
    // Re-sending a tied best keeps its place; a new equal score from another comes after.
    ASSERT_EQ(submit(players[2], 1, 1000), 0);

    std::vector<std::string> expected;
    for (int group = 0; group < 15; ++group) {
        for (int k = 2; k >= 0; --k) {  // within a group the later ids were submitted first
            int i = group * 3 + k;
            expected.push_back(row(int(expected.size()) + 1, players[i], 1000 - 10 * group));
        }
    }
    QueryResult first = client->query(players[0].id, 1, 0, 1, 30);
    QueryResult second = client->query(players[0].id, 1, 0, 31, 60);
    EXPECT_EQ(rows(first), std::vector<std::string>(expected.begin(), expected.begin() + 30));
    EXPECT_EQ(rows(second), std::vector<std::string>(expected.begin() + 30, expected.end()));
    EXPECT_EQ(first.total, 45);
    EXPECT_EQ(second.total, 45);
    EXPECT_EQ(first.yourRank, 3);
    EXPECT_EQ(client->query(players[44].id, 1, 0, 1, 1).yourRank, 43);

    QueryResult beyond = client->query(players[0].id, 1, 0, 61, 90);
    EXPECT_EQ(beyond.code, 0);
    EXPECT_TRUE(beyond.items.empty());
    EXPECT_EQ(beyond.total, 45);
    EXPECT_EQ(beyond.yourRank, 3);
}

TEST_P(LeaderboardFlowTest, OnePageSpansAtMostAHundredRanks) {
    ASSERT_TRUE(server->store().inOneTransaction([&] {
        for (int i = 0; i < 130; ++i) {
            int id = server->store().registerPlayer({"Bulk", 1, 1, 0});
            server->store().submitScore({1, id, "Bulk", 1, 10 * i, 0});
        }
    }));
    Player me = join("Me");
    QueryResult page = client->query(me.id, 1, 0, 5, 1000);
    ASSERT_EQ(page.code, 0);
    ASSERT_EQ(page.items.size(), size_t(LeaderboardService::MAX_PAGE_SPAN));
    EXPECT_EQ(page.items.front().rank_no, 5);
    EXPECT_EQ(page.items.back().rank_no, 104);
    EXPECT_EQ(page.total, 130);
}

TEST_P(LeaderboardFlowTest, TheDayBoardRanksEachPlayersBestOfTheLast24Hours) {
    Player ann = join("Ann"), bob = join("Bob"), cat = join("Cat");
    const int64_t start = 1'800'000'000'000;
    server->setNow(start);
    ASSERT_EQ(submit(ann, 1, 500), 0);
    ASSERT_EQ(submit(bob, 1, 300), 0);
    ASSERT_EQ(submit(ann, 2, 50), 0);
    server->setNow(start + 23 * HOUR_MS);
    ASSERT_EQ(submit(ann, 1, 100), 0);
    ASSERT_EQ(submit(cat, 1, 400), 0);

    QueryResult day = client->query(bob.id, 1, 1, 1, 30);
    EXPECT_EQ(rows(day),
              (std::vector<std::string>{row(1, ann, 500), row(2, cat, 400), row(3, bob, 300)}));
    EXPECT_EQ(day.yourRank, 3);
    EXPECT_EQ(day.total, 3);

    // Exactly 24 hours after the first submissions they leave the window.
    server->setNow(start + 24 * HOUR_MS - 1);
    EXPECT_EQ(client->query(bob.id, 1, 1, 1, 30).total, 3);
    server->setNow(start + 24 * HOUR_MS);
    day = client->query(bob.id, 1, 1, 1, 30);
    EXPECT_EQ(rows(day), (std::vector<std::string>{row(1, cat, 400), row(2, ann, 100)}));
    EXPECT_EQ(day.yourRank, 0);
    EXPECT_EQ(day.total, 2);
    EXPECT_EQ(client->query(ann.id, 2, 1, 1, 30).total, 0);

    // All time remembers everything.
    QueryResult all = client->query(bob.id, 1, 0, 1, 30);
    EXPECT_EQ(rows(all),
              (std::vector<std::string>{row(1, ann, 500), row(2, cat, 400), row(3, bob, 300)}));
    EXPECT_EQ(client->query(ann.id, 2, 0, 1, 30).total, 1);
}

TEST_P(LeaderboardFlowTest, DayTiesGoToTheFirstSubmissionInsideTheWindow) {
    Player ann = join("Ann"), bob = join("Bob"), cat = join("Cat");
    const int64_t start = 1'800'000'000'000;
    server->setNow(start);
    ASSERT_EQ(submit(ann, 1, 500), 0);
    server->setNow(start + HOUR_MS);
    ASSERT_EQ(submit(bob, 1, 500), 0);
    ASSERT_EQ(submit(cat, 1, 200), 0);
    server->setNow(start + 2 * HOUR_MS);
    ASSERT_EQ(submit(ann, 1, 500), 0);  // the same score again: Ann keeps her first time
    ASSERT_EQ(submit(cat, 1, 100), 0);

    server->setNow(start + 24 * HOUR_MS - 1);
    EXPECT_EQ(rows(client->query(cat.id, 1, 1, 1, 30)),
              (std::vector<std::string>{row(1, ann, 500), row(2, bob, 500), row(3, cat, 200)}));
    // Ann's first 500 leaves the window: her second came after Bob's, so Bob leads the day
    // while all time keeps Ann first.
    server->setNow(start + 24 * HOUR_MS);
    QueryResult day = client->query(ann.id, 1, 1, 2, 3);
    EXPECT_EQ(rows(day), (std::vector<std::string>{row(2, ann, 500), row(3, cat, 200)}));
    EXPECT_EQ(day.yourRank, 2);
    EXPECT_EQ(day.total, 3);
    EXPECT_EQ(rows(client->query(cat.id, 1, 0, 1, 1)),
              (std::vector<std::string>{row(1, ann, 500)}));
    // Cat's 200 leaves too: her best of the day is the lower score she sent later.
    server->setNow(start + 25 * HOUR_MS);
    EXPECT_EQ(rows(client->query(cat.id, 1, 1, 1, 30)),
              (std::vector<std::string>{row(1, ann, 500), row(2, cat, 100)}));
}

INSTANTIATE_TEST_SUITE_P(Backends, LeaderboardFlowTest,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres), backendTestName);

}  // namespace
