// The background checkpointer must really copy the log into the file: otherwise every
// checkpoint falls to a commit, which then holds its submissions (and those queued behind
// them) while it syncs tens of megabytes.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "server/SqlLeaderboardStore.h"
#include "server/SqliteCheckpointer.h"
#include "server/SqliteDatabase.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(SqliteCheckpointerTest, CopiesTheLogOfAFileWrittenByOtherConnections) {
    TempFolder folder;
    const std::string path = folder.file("board.db");
    std::string error;
    auto store = SqlLeaderboardStore::openUrl("sqlite:" + path, 1, error);
    ASSERT_TRUE(store) << error;
    // Opened like the store's own: on a file other connections write, before it reads it.
    SqliteCheckpointer checkpointer(path, 0, SqliteDatabase::journalSettings(SqliteSync::Normal));
    for (int i = 0; i < 20; ++i) {
        int id = store->registerPlayer({"P", 1, 1, 0});
        ASSERT_GT(id, 0);
        ASSERT_EQ(store->submitScore({1, id, "P", 1, 100 + i, 0}), StoreResult::Ok);
    }

    SqliteCheckpointer::Pass pass;
    for (int tries = 0; tries < 1000; ++tries) {  // the store's own checkpointer may be passing
        pass = checkpointer.checkpoint();
        if (!pass.busy) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(pass.busy);
    EXPECT_GT(pass.logFrames, 0) << "the checkpointer does not see the file's log";
    EXPECT_EQ(pass.copiedFrames, pass.logFrames);
}

}  // namespace
