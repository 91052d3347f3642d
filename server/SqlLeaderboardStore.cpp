#include "server/SqlLeaderboardStore.h"

#include <algorithm>
#include <map>
#include <utility>

#include "server/PostgresDatabase.h"
#include "server/RankBuckets.h"
#include "server/ServerLog.h"
#include "server/SqlRankPages.h"
#include "server/SqliteDatabase.h"

using namespace rank_buckets;

namespace {

// Old submissions leave the store every this many submissions: only the day board reads them.
constexpr int64_t PRUNE_EVERY = 1024;

// SQLite connections of one store: one writes (it keeps the pages it writes in its cache),
// the others read meanwhile.
constexpr int SQLITE_CONNECTIONS = 8;

// The connection a thread's inOneTransaction runs on; store calls on that thread join it.
thread_local SqlDatabase* batchConnection = nullptr;

bool keepsNew(int board, int64_t oldScore, int64_t newScore) {
    // Free mode: a player's best stands. Experience: the latest value, but an unchanged value
    // keeps the time it was first reached, so re-sending it does not lose ties.
    return board == BOARD_FREE_MODE ? newScore > oldScore : newScore != oldScore;
}

// How many times a batch whose transaction lost a deadlock (or a serialization conflict) to
// another process's is run again before its submissions are refused.
constexpr int BATCH_ATTEMPTS = 4;

void addToCounts(SqlLeaderboardStore::CountChanges& changes, int64_t board, int64_t score,
                 int delta) {
    for (int level = 0; level < LEVELS; ++level) {
        changes[{board, level, bucketOf(score, level)}] += delta;
    }
}

}  // namespace

/// A connection borrowed from the pool for one call (or the thread's batch connection).
class SqlLeaderboardStore::Lease {
  public:
    Lease(SqlLeaderboardStore& store, bool writes) : store_(store) {
        if (batchConnection) {
            db_ = batchConnection;
            return;
        }
        if (writes && store_.writer_) {
            writing_ = std::unique_lock(store_.writerMutex_);
            db_ = store_.writer_.get();
            return;
        }
        std::unique_lock lock(store_.mutex_);
        store_.released_.wait(lock, [this] { return !store_.idle_.empty(); });
        owned_ = std::move(store_.idle_.back());
        store_.idle_.pop_back();
        db_ = owned_.get();
    }
    ~Lease() {
        if (owned_) {
            std::lock_guard lock(store_.mutex_);
            store_.idle_.push_back(std::move(owned_));
            store_.released_.notify_one();
        }
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    SqlDatabase& db() { return *db_; }
    bool inBatch() const { return !owned_ && !writing_.owns_lock(); }

  private:
    SqlLeaderboardStore& store_;
    std::unique_lock<std::mutex> writing_;
    std::unique_ptr<SqlDatabase> owned_;
    SqlDatabase* db_ = nullptr;
};

std::unique_ptr<SqlLeaderboardStore> SqlLeaderboardStore::open(const Connect& connect,
                                                               int connections, std::string& error,
                                                               bool oneWriter) {
    std::unique_ptr<SqlLeaderboardStore> store(new SqlLeaderboardStore());
    const int count = std::max(connections, oneWriter ? 2 : 1);
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<SqlDatabase> db = connect(error);
        if (!db || (i == 0 && !store->createSchema(*db, error))) {
            return nullptr;
        }
        if (i == 0 && oneWriter) {
            store->writer_ = std::move(db);
        } else {
            store->idle_.push_back(std::move(db));
        }
    }
    return store;
}

// What the operator gave, for the refusal: its scheme only, since the rest of a database URL
// may hold a password; a bare file name has none and is shown whole.
std::string SqlLeaderboardStore::describedUrl(const std::string& url) {
    const size_t colon = url.find(':');
    if (colon == std::string::npos) {
        return "\"" + url + "\" (sqlite: in front names a file)";
    }
    if (colon + 1 == url.size()) {
        return "\"" + url + "\" with no path or address after it";
    }
    return "\"" + url.substr(0, colon) + ":...\"";
}

std::unique_ptr<SqlLeaderboardStore> SqlLeaderboardStore::openUrl(const std::string& url,
                                                                  int postgresConnections,
                                                                  std::string& error,
                                                                  SqliteSync sqliteSync) {
    const std::string sqlite = "sqlite:";
    if (url.rfind(sqlite, 0) == 0 && url.size() > sqlite.size()) {
        // Readers work beside the one writer (write-ahead log); writers take turns.
        std::string path = url.substr(sqlite.size());
        auto first = std::make_shared<bool>(true);
        return open(
            [path, first, sqliteSync](std::string& e) {
                return SqliteDatabase::open(path, e, std::exchange(*first, false), sqliteSync);
            },
            SQLITE_CONNECTIONS, error, true);
    }
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0) {
        return open([url](std::string& e) { return PostgresDatabase::open(url, e); },
                    postgresConnections, error);
    }
    error = "--db: expected sqlite:PATH or postgresql://..., got " + describedUrl(url);
    return nullptr;
}

bool SqlLeaderboardStore::createSchema(SqlDatabase& db, std::string& error) {
    const std::string id = db.serialIdType(), keyed = db.keyedTableOptions();
    const std::string statements[] = {
        "CREATE TABLE IF NOT EXISTS players (player_id " + id +
            ", player_name TEXT NOT NULL, player_level INTEGER NOT NULL,"
            " app_id INTEGER NOT NULL, platform_code INTEGER NOT NULL,"
            " created_ms BIGINT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS submissions (seq " + id +
            ", board INTEGER NOT NULL, player_id BIGINT NOT NULL REFERENCES players (player_id),"
            " score INTEGER NOT NULL, at_ms BIGINT NOT NULL)",
        "CREATE INDEX IF NOT EXISTS submissions_window"
        " ON submissions (board, at_ms, player_id, score)",
        "CREATE TABLE IF NOT EXISTS standings (board INTEGER NOT NULL,"
        " player_id BIGINT NOT NULL REFERENCES players (player_id), score INTEGER NOT NULL,"
        " seq BIGINT NOT NULL, PRIMARY KEY (board, player_id))" +
            keyed,
        "CREATE INDEX IF NOT EXISTS standings_rank ON standings (board, score DESC, seq)",
        "CREATE TABLE IF NOT EXISTS rank_counts (board INTEGER NOT NULL, level INTEGER NOT NULL,"
        " bucket BIGINT NOT NULL, players BIGINT NOT NULL, PRIMARY KEY (board, level, bucket))" +
            keyed,
    };
    // In one transaction, so that services starting together on a new database take turns.
    const std::string lock = db.schemaLock();
    bool made = db.execute(db.beginWrite(), {}) && (lock.empty() || db.execute(lock, {}));
    for (const std::string& sql : statements) {
        made = made && db.execute(sql, {});
    }
    if (!made || !db.execute("COMMIT", {})) {
        error = db.lastError();
        db.execute("ROLLBACK", {});
        return false;
    }
    return true;
}

StoreResult SqlLeaderboardStore::fail(SqlDatabase& db) {
    ServerLog::write(LogLevel::Error, "storage: " + db.lastError());
    return StoreResult::Failed;
}

StoreResult SqlLeaderboardStore::inTransaction(const Work& work, bool writes, bool* conflict) {
    Lease lease(*this, writes);
    SqlDatabase& db = lease.db();
    if (lease.inBatch()) {
        return work(db);
    }
    if (!db.execute(writes ? db.beginWrite() : "BEGIN", {})) {
        return fail(db);
    }
    StoreResult result = work(db);
    if (result == StoreResult::Ok && !db.execute("COMMIT", {})) {
        result = fail(db);
    }
    if (result != StoreResult::Ok) {
        if (conflict) {
            *conflict = db.lastErrorWasConflict();
        }
        db.execute("ROLLBACK", {});
    }
    return result;
}

bool SqlLeaderboardStore::inOneTransaction(const std::function<void()>& work) {
    Lease lease(*this, true);
    SqlDatabase& db = lease.db();
    if (!db.execute(db.beginWrite(), {})) {
        fail(db);
        return false;
    }
    batchConnection = &db;
    work();
    batchConnection = nullptr;
    if (!db.execute("COMMIT", {})) {
        fail(db);
        db.execute("ROLLBACK", {});
        return false;
    }
    return true;
}

int SqlLeaderboardStore::registerPlayer(const NewPlayer& player) {
    int64_t id = 0;
    StoreResult result = inTransaction(
        [&](SqlDatabase& db) {
            std::vector<SqlRow> rows;
            if (!db.execute("INSERT INTO players (player_name, player_level, app_id,"
                            " platform_code, created_ms) VALUES (?, 0, ?, ?, ?)"
                            " RETURNING player_id",
                            {player.name, int64_t{player.appId}, int64_t{player.platformCode},
                             player.nowMs},
                            &rows) ||
                rows.empty()) {
                return fail(db);
            }
            id = sqlInt(rows[0][0]);
            // The game holds ids as 32-bit numbers; past that the store is full.
            return id > 0 && id <= INT32_MAX ? StoreResult::Ok : StoreResult::Failed;
        },
        true);
    // Only a committed id is handed out: one whose commit failed was never stored.
    return result == StoreResult::Ok ? static_cast<int>(id) : 0;
}

StoreResult SqlLeaderboardStore::submitScore(const ScoreSubmission& submission) {
    if (batchConnection) {  // already inside inOneTransaction on this thread
        CountChanges changes;
        StoreResult result = submitIn(*batchConnection, submission, changes);
        return result == StoreResult::Ok && !changeCounts(*batchConnection, changes)
                   ? fail(*batchConnection)
                   : result;
    }
    Pending mine;
    mine.submission = &submission;
    std::unique_lock lock(batchMutex_);
    waiting_.push_back(&mine);
    while (!mine.done) {
        if (committing_) {
            mine.wake.wait(lock);
            continue;
        }
        // Nobody is committing: this caller commits everything waiting, its own included.
        committing_ = true;
        std::vector<Pending*> batch;
        batch.swap(waiting_);
        lock.unlock();
        StoreResult outcome = commitBatch(batch);
        lock.lock();
        committing_ = false;
        // Only the callers of this batch are woken, and the first of those that came meanwhile
        // to commit theirs: waking every waiter would make most of them sleep again at once.
        for (Pending* pending : batch) {
            if (outcome != StoreResult::Ok) {
                pending->result = StoreResult::Failed;  // nothing of the batch was committed
            }
            pending->done = true;
            if (pending != &mine) {
                pending->wake.notify_one();
            }
        }
        if (!waiting_.empty()) {
            waiting_.front()->wake.notify_one();
        }
    }
    return mine.result;
}

StoreResult SqlLeaderboardStore::commitBatch(const std::vector<Pending*>& batch) {
    StoreResult outcome = StoreResult::Failed;
    bool conflict = false;
    for (int attempt = 0; attempt < BATCH_ATTEMPTS; ++attempt) {
        outcome = runBatch(batch, conflict);
        if (outcome == StoreResult::Ok || !conflict) {
            break;
        }
        ServerLog::write(LogLevel::Warn, "storage: a batch of " + std::to_string(batch.size()) +
                                             " submissions lost a lock conflict; running it again");
    }
    return outcome;
}

StoreResult SqlLeaderboardStore::runBatch(const std::vector<Pending*>& batch, bool& conflict) {
    conflict = false;
    return inTransaction(
        [&](SqlDatabase& db) {
            // The batch's changes of the shared counts are made together at its end, in key
            // order: batches of other processes then take those rows' locks in the same order
            // and cannot deadlock on them.
            CountChanges changes;
            if (!writer_ && !lockPlayers(db, batch)) {
                return fail(db);
            }
            for (Pending* pending : batch) {
                // A savepoint each: one that fails leaves the others in the transaction.
                if (!db.execute("SAVEPOINT submission", {})) {
                    return fail(db);
                }
                pending->result = submitIn(db, *pending->submission, changes);
                if (pending->result == StoreResult::Failed && db.lastErrorWasConflict()) {
                    // This transaction still holds what the other one waits for: only
                    // rolling it all back and running it again gets both through.
                    return StoreResult::Failed;
                }
                if (pending->result != StoreResult::Ok &&
                    !db.execute("ROLLBACK TO SAVEPOINT submission", {})) {
                    return fail(db);
                }
                if (!db.execute("RELEASE SAVEPOINT submission", {})) {
                    return fail(db);
                }
            }
            return changeCounts(db, changes) ? StoreResult::Ok : fail(db);
        },
        true, &conflict);
}

bool SqlLeaderboardStore::lockPlayers(SqlDatabase& db, const std::vector<Pending*>& batch) {
    // In id order, as every other process's batches take them: two batches that share
    // players then wait for each other instead of deadlocking (which costs the database's
    // deadlock time-out, a second by default, before one of them is rolled back).
    std::vector<int64_t> players;
    for (const Pending* pending : batch) {
        players.push_back(pending->submission->playerId);
    }
    std::sort(players.begin(), players.end());
    players.erase(std::unique(players.begin(), players.end()), players.end());
    for (int64_t player : players) {
        // A change that changes nothing: portable SQL that takes the row's lock.
        if (!db.execute("UPDATE players SET player_level = player_level WHERE player_id = ?",
                        {player})) {
            return false;
        }
    }
    return true;
}

bool SqlLeaderboardStore::changeCounts(SqlDatabase& db, const CountChanges& changes) {
    for (const auto& [key, delta] : changes) {
        const auto& [board, level, bucket] = key;
        if (delta != 0 &&
            !db.execute("INSERT INTO rank_counts (board, level, bucket, players)"
                        " VALUES (?, ?, ?, ?) ON CONFLICT (board, level, bucket)"
                        " DO UPDATE SET players = rank_counts.players + excluded.players",
                        {board, int64_t{level}, bucket, delta})) {
            return false;
        }
    }
    return true;
}

StoreResult SqlLeaderboardStore::updatePlayer(SqlDatabase& db, const ScoreSubmission& s) {
    const int64_t player = s.playerId, level = s.level;
    std::vector<SqlRow> rows;
    if (!writer_) {
        // The update also locks the player's row, so one player's submissions take turns.
        if (!db.execute("UPDATE players SET player_name = ?, player_level = ? WHERE player_id = ?"
                        " RETURNING player_id",
                        {s.name, level, player}, &rows)) {
            return fail(db);
        }
        return rows.empty() ? StoreResult::UnknownPlayer : StoreResult::Ok;
    }
    // One writer needs no lock; a name and level that did not change (most submissions) are
    // only read, which leaves the player's page unwritten.
    if (!db.execute("SELECT player_name, player_level FROM players WHERE player_id = ?", {player},
                    &rows)) {
        return fail(db);
    }
    if (rows.empty()) {
        return StoreResult::UnknownPlayer;
    }
    if ((sqlText(rows[0][0]) != s.name || sqlInt(rows[0][1]) != level) &&
        !db.execute("UPDATE players SET player_name = ?, player_level = ? WHERE player_id = ?",
                    {s.name, level, player})) {
        return fail(db);
    }
    return StoreResult::Ok;
}

StoreResult SqlLeaderboardStore::submitIn(SqlDatabase& db, const ScoreSubmission& s,
                                          CountChanges& changes) {
    const int64_t board = s.board, player = s.playerId, score = s.score;
    StoreResult known = updatePlayer(db, s);
    if (known != StoreResult::Ok) {
        return known;
    }
    std::vector<SqlRow> rows;
    if (!db.execute("INSERT INTO submissions (board, player_id, score, at_ms)"
                    " VALUES (?, ?, ?, ?) RETURNING seq",
                    {board, player, score, s.nowMs}, &rows) ||
        rows.empty()) {
        return fail(db);
    }
    const int64_t seq = sqlInt(rows[0][0]);
    rows.clear();
    if (!db.execute("SELECT score FROM standings WHERE board = ? AND player_id = ?",
                    {board, player}, &rows)) {
        return fail(db);
    }
    CountChanges mine;
    if (rows.empty() || keepsNew(s.board, sqlInt(rows[0][0]), score)) {
        if (!rows.empty()) {
            addToCounts(mine, board, sqlInt(rows[0][0]), -1);
        }
        addToCounts(mine, board, score, +1);
        if (!db.execute("INSERT INTO standings (board, player_id, score, seq) VALUES (?, ?, ?, ?)"
                        " ON CONFLICT (board, player_id)"
                        " DO UPDATE SET score = excluded.score, seq = excluded.seq",
                        {board, player, score, seq})) {
            return fail(db);
        }
    }
    if (seq % PRUNE_EVERY == 0) {
        for (int64_t b : {int64_t{BOARD_FREE_MODE}, int64_t{BOARD_EXPERIENCE}}) {
            if (!db.execute("DELETE FROM submissions WHERE board = ? AND at_ms <= ?",
                            {b, s.nowMs - DAY_MS})) {
                return fail(db);
            }
        }
    }
    // Counted only once the whole submission is in: a refused one changes no count.
    for (const auto& [key, delta] : mine) {
        changes[key] += delta;
    }
    return StoreResult::Ok;
}

StoreResult SqlLeaderboardStore::queryPage(const PageQuery& query, RankPage& page) {
    page = RankPage();
    return inTransaction(
        [&](SqlDatabase& db) {
            std::vector<SqlRow> rows;
            if (!db.execute("SELECT player_id FROM players WHERE player_id = ?",
                            {int64_t{query.playerId}}, &rows)) {
                return fail(db);
            }
            if (rows.empty()) {
                return StoreResult::UnknownPlayer;
            }
            return SqlRankPages::read(db, query, page);
        },
        false);
}
