// The leaderboard on an SQL database (SQLite or PostgreSQL), in portable SQL.
//
// A player's standing on a board is one row of "standings"; ranks are counted, not stored: a
// rank is one plus the players ahead. So that counting does not walk every player ahead,
// "rank_counts" keeps how many players stand at each score and per 256, 65 536 and 16 777 216
// scores; a rank sums at most about 900 of those counts whatever the board's size.
#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "server/LeaderboardStore.h"
#include "server/SqlDatabase.h"
#include "server/SqliteDatabase.h"

class SqlLeaderboardStore : public LeaderboardStore {
  public:
    using Connect = std::function<std::unique_ptr<SqlDatabase>(std::string& error)>;
    /// Changes of "rank_counts" by (board, level, bucket), in the order their rows are locked.
    using CountChanges = std::map<std::tuple<int64_t, int, int64_t>, int64_t>;

    /// Opens `connections` connections (at least one) and creates the tables when missing.
    /// With `oneWriter` the first connection does all writing, one transaction at a time, and
    /// the others only read (for a database with one writer at a time anyway).
    static std::unique_ptr<SqlLeaderboardStore> open(const Connect& connect, int connections,
                                                     std::string& error, bool oneWriter = false);
    /// The store a `--db` setting names: "sqlite:PATH" or "postgresql://..." (also
    /// "postgres://..."). SQLite gets a few connections: readers beside one writer, all
    /// syncing as `sqliteSync` says.
    static std::unique_ptr<SqlLeaderboardStore> openUrl(const std::string& url,
                                                        int postgresConnections, std::string& error,
                                                        SqliteSync sqliteSync = SqliteSync::Normal);
    /// A `--db` setting as a refusal may show it: no more than its scheme, or a bare name.
    static std::string describedUrl(const std::string& url);

    int registerPlayer(const NewPlayer& player) override;
    StoreResult queryPage(const PageQuery& query, RankPage& page) override;

    /// Submissions that arrive together commit together: the first caller runs every waiting
    /// submission in one transaction (each in a savepoint of its own) while the others wait
    /// for that commit. One commit then serves many players, and each caller still returns
    /// only after its submission is committed.
    StoreResult submitScore(const ScoreSubmission& submission) override;

    /// Runs `work` on this thread with every call of the store inside one transaction, which
    /// commits at the end (for filling large boards at once). False when it did not commit.
    bool inOneTransaction(const std::function<void()>& work);

  private:
    class Lease;
    using Work = std::function<StoreResult(SqlDatabase&)>;
    struct Pending {
        const ScoreSubmission* submission = nullptr;
        StoreResult result = StoreResult::Failed;
        bool done = false;
        std::condition_variable wake;  // under batchMutex_: done, or this caller's turn to commit
    };

    SqlLeaderboardStore() = default;
    bool createSchema(SqlDatabase& db, std::string& error);
    /// Runs `work` in a transaction of its own (or the thread's batch). On failure `conflict`,
    /// when given, says whether the database gave up on a lock conflict with another
    /// transaction, after which the same work may well succeed.
    StoreResult inTransaction(const Work& work, bool writes, bool* conflict = nullptr);
    StoreResult fail(SqlDatabase& db);

    /// Runs one submission's statements but for its changes of the rank counts, which it adds
    /// to `changes` when it succeeds.
    StoreResult submitIn(SqlDatabase& db, const ScoreSubmission& submission, CountChanges& changes);
    /// Applies the count changes in key order; false on failure.
    static bool changeCounts(SqlDatabase& db, const CountChanges& changes);
    /// Sets the player's name and level as the submission says; UnknownPlayer when no player
    /// has its id.
    StoreResult updatePlayer(SqlDatabase& db, const ScoreSubmission& submission);
    /// Runs the batch in one transaction and sets each submission's result; Ok when it
    /// committed. A transaction that lost a lock conflict is run again, a few times at most.
    StoreResult commitBatch(const std::vector<Pending*>& batch);
    StoreResult runBatch(const std::vector<Pending*>& batch, bool& conflict);
    /// Locks the rows of the batch's players (where several writers share the database).
    static bool lockPlayers(SqlDatabase& db, const std::vector<Pending*>& batch);

    std::mutex mutex_;
    std::condition_variable released_;
    std::vector<std::unique_ptr<SqlDatabase>> idle_;
    std::mutex writerMutex_;
    std::unique_ptr<SqlDatabase> writer_;

    std::mutex batchMutex_;
    std::vector<Pending*> waiting_;
    bool committing_ = false;
};
