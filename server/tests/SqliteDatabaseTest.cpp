// Opening the service's SQLite file while another connection, of this process or another
// service's, holds its lock.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <thread>

#include "server/SqlLeaderboardStore.h"
#include "tests/support/TempFolder.h"

namespace {

// Two services started on one new file at once: the first to switch it to its write-ahead log
// holds its lock meanwhile, and the other waited for nothing and failed to start ("database is
// locked"). Here a plain connection holds the lock of a file still in SQLite's default journal
// mode for a moment; the store waits for it as for any lock.
TEST(SqliteDatabaseTest, OpeningWaitsForALockAnotherConnectionHolds) {
    TempFolder folder;
    const std::string path = folder.file("board.db");
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder,
                           "CREATE TABLE other (x); BEGIN EXCLUSIVE; INSERT INTO other"
                           " VALUES (1);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    std::thread release([holder] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    });
    std::string error;
    auto store = SqlLeaderboardStore::openUrl("sqlite:" + path, 1, error);
    release.join();
    sqlite3_close(holder);
    ASSERT_TRUE(store) << error;
    EXPECT_GT(store->registerPlayer({"Second", 1, 1, 0}), 0);
}

}  // namespace
