// The 24-hour page reads the names and levels of its rows in one statement, whatever the page's
// length, and each row gets its own player's.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "server/PostgresDatabase.h"
#include "server/SqlLeaderboardStore.h"
#include "server/SqliteDatabase.h"
#include "server/tests/ServerHarness.h"
#include "server/tests/ThrowawayPostgres.h"
#include "tests/support/TempFolder.h"

namespace {

// A connection that counts the statements run on it.
class CountingDatabase : public SqlDatabase {
  public:
    // Takes over the connection but only refers to the counter, which must outlive this object.
    CountingDatabase(std::unique_ptr<SqlDatabase> inner, std::atomic<int>& count)
        : inner_(std::move(inner)), count_(count) {}
    bool execute(const std::string& sql, const std::vector<SqlValue>& params,
                 std::vector<SqlRow>* rows) override {
        // Counted before the call, so a statement that fails counts too. Transaction statements
        // sent through here count like any other.
        ++count_;
        return inner_->execute(sql, params, rows);
    }
    // Passed on, as are the next two, so the store writes its SQL for the real backend behind the
    // wrapper.
    std::string serialIdType() const override { return inner_->serialIdType(); }
    std::string keyedTableOptions() const override { return inner_->keyedTableOptions(); }
    std::string beginWrite() const override { return inner_->beginWrite(); }
    const std::string& lastError() const override { return inner_->lastError(); }

  private:
    std::unique_ptr<SqlDatabase> inner_;
    std::atomic<int>& count_;
};

class DayPageTest : public ::testing::TestWithParam<Backend> {
  protected:
    // Picks how to connect for the backend, then opens the store through a wrapper that puts every
    // connection on the same counter.
    void SetUp() override {
        SqlLeaderboardStore::Connect connect;
        if (GetParam() == Backend::Sqlite) {
            const std::string path = folder_.file("board.db");
            connect = [path](std::string& error) -> std::unique_ptr<SqlDatabase> {
                return SqliteDatabase::open(path, error);
            };
        } else {
            std::string skip;
            const std::string url = ThrowawayPostgres::freshDatabase(skip);
            if (!skip.empty()) {
                // Leaves SetUp with the test marked as skipped, so its body does not run without a
                // store.
                GTEST_SKIP() << skip;
            }
            ASSERT_FALSE(url.empty());
            connect = [url](std::string& error) -> std::unique_ptr<SqlDatabase> {
                return PostgresDatabase::open(url, error);
            };
        }
        std::string error;
        store_ = SqlLeaderboardStore::open(
            [&](std::string& e) -> std::unique_ptr<SqlDatabase> {
                auto db = connect(e);
                // A failed open stays null instead of being wrapped, since a wrapper around
                // nothing would look like a working connection.
                return db ? std::make_unique<CountingDatabase>(std::move(db), statements_)
                          : nullptr;
            },
            2, error);
        ASSERT_TRUE(store_) << error;
    }

    // Members are destroyed in reverse order: the store goes first, while the counter its
    // connections refer to and the folder with its file still exist.
    TempFolder folder_;
    std::atomic<int> statements_{0};
    std::unique_ptr<SqlLeaderboardStore> store_;
};

TEST_P(DayPageTest, ReadsItsPlayersInOneStatement) {
    constexpr int PLAYERS = 130;
    // One fixed instant for writing and asking keeps every score inside the 24 hours, whatever the
    // real clock says.
    const int64_t now = 1'800'000'000'000;
    std::vector<int> ids;
    ASSERT_TRUE(store_->inOneTransaction([&] {
        for (int i = 0; i < PLAYERS; ++i) {
            // Registered as plain "P" and renamed by the submission, so the page must show the
            // submitted name.
            ids.push_back(store_->registerPlayer({"P", 1, 1, now}));
            // Score i: the player registered last ranks first.
            const std::string name = "名" + std::to_string(i);
            ASSERT_EQ(store_->submitScore({1, ids.back(), name, i % 50, i, now}), StoreResult::Ok);
        }
    }));
    // Pages of one row, of a length that is no power of two, of 100 rows and one past the end.
    struct Case {
        int start, end;
        size_t rows;
    };
    for (const Case& c : {Case{1, 1, 1}, Case{4, 10, 7}, Case{11, 110, 100}, Case{125, 140, 6},
                          Case{131, 140, 0}}) {
        SCOPED_TRACE("ranks " + std::to_string(c.start) + " to " + std::to_string(c.end));
        RankPage page;
        // Reset right before the query, so neither the setup nor the previous page is counted.
        statements_ = 0;
        // Player 0 asks, whose score of 0 puts them last: their rank is 130 on every page, even
        // the one without rows.
        ASSERT_EQ(store_->queryPage({1, PERIOD_LAST_DAY, ids[0], c.start, c.end, now}, page),
                  StoreResult::Ok);
        // BEGIN, the asking player, the window, the page's players, COMMIT.
        EXPECT_LE(statements_.load(), 5);
        EXPECT_EQ(page.total, PLAYERS);
        EXPECT_EQ(page.yourRank, PLAYERS);
        // Must stop the test on a mismatch, because the loop derives the expected player from the
        // row's position.
        ASSERT_EQ(page.rows.size(), c.rows);
        for (size_t r = 0; r < page.rows.size(); ++r) {
            const int rank = c.start + int(r);
            // Rank 1 is score 129 and rank 130 is score 0. Levels repeat every 50 players (7, 57
            // and 107 share level 7), so name, id and score are what expose a mixed-up row.
            const int i = PLAYERS - rank;  // the player of score i
            EXPECT_EQ(page.rows[r].rank, rank);
            EXPECT_EQ(page.rows[r].playerId, ids[i]);
            EXPECT_EQ(page.rows[r].score, i);
            EXPECT_EQ(page.rows[r].name, "名" + std::to_string(i));
            EXPECT_EQ(page.rows[r].level, i % 50);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, DayPageTest,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres), backendTestName);

}  // namespace
