#include "server/SqlLeaderboardStore.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <utility>

#include "server/PostgresDatabase.h"
#include "server/ServerLog.h"
#include "server/SqliteDatabase.h"

namespace {

// The levels of "rank_counts": level L counts the players per bucket score >> (8 * L). A
// rank sums at most 256 counts of each level below the top (scores below 2^31 make at most
// 128 buckets there).
constexpr int LEVELS = 4;
constexpr int LEVEL_BITS = 8;
constexpr int TOP = LEVELS - 1;
constexpr int64_t FAN_OUT = 1 << LEVEL_BITS;  // buckets of one level inside one of the next

int64_t bucketOf(int64_t score, int level) {
    return score >> (LEVEL_BITS * level);
}

// Old submissions leave the store every this many submissions: only the day board reads them.
constexpr int64_t PRUNE_EVERY = 1024;

// SQLite connections of one store: one writes (it keeps the pages it writes in its cache),
// the others read meanwhile.
constexpr int SQLITE_CONNECTIONS = 8;

// The connection a thread's inOneTransaction runs on; store calls on that thread join it.
thread_local SqlDatabase* batchConnection = nullptr;

// Players ahead of a standing: counts of the higher buckets of the top level, then of each
// level's higher buckets inside the standing's bucket of the level above, then the equal
// scores reached earlier.
std::string sumAboveSql() {
    std::string sql =
        "SELECT CAST(COALESCE((SELECT SUM(players) FROM rank_counts"
        " WHERE board = ? AND level = " +
        std::to_string(TOP) + " AND bucket > ?), 0)";
    for (int level = TOP - 1; level >= 0; --level) {
        sql += " + COALESCE((SELECT SUM(players) FROM rank_counts WHERE board = ? AND level = " +
               std::to_string(level) + " AND bucket > ? AND bucket < ?), 0)";
    }
    return sql +
           " + (SELECT COUNT(*) FROM standings WHERE board = ? AND score = ? AND seq < ?)"
           " AS BIGINT)";
}

struct DayStanding {
    int64_t player, score, seq;
};

bool ranksBefore(const DayStanding& a, const DayStanding& b) {
    return a.score != b.score ? a.score > b.score : a.seq < b.seq;
}

// Each player's best submission of the day in rank order: the highest score, and of equal
// scores the one reached first (the lowest seq).
std::vector<DayStanding> dayStandings(const std::vector<SqlRow>& submissions) {
    std::unordered_map<int64_t, DayStanding> best;
    for (const SqlRow& row : submissions) {
        DayStanding candidate{sqlInt(row[0]), sqlInt(row[1]), sqlInt(row[2])};
        auto [found, fresh] = best.try_emplace(candidate.player, candidate);
        if (!fresh && ranksBefore(candidate, found->second)) {
            found->second = candidate;
        }
    }
    std::vector<DayStanding> ranked;
    ranked.reserve(best.size());
    for (const auto& [player, standing] : best) {
        ranked.push_back(standing);
    }
    std::sort(ranked.begin(), ranked.end(), ranksBefore);
    return ranked;
}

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
    for (const std::string& sql : statements) {
        if (!db.execute(sql, {})) {
            error = db.lastError();
            return false;
        }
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
            return query.period == PERIOD_LAST_DAY ? dayPage(db, query, page)
                                                   : allTimePage(db, query, page);
        },
        false);
}

int64_t SqlLeaderboardStore::playersAhead(SqlDatabase& db, int board, int64_t score, int64_t seq) {
    static const std::string sql = sumAboveSql();
    const int64_t b = board;
    std::vector<SqlValue> params = {b, bucketOf(score, TOP)};
    for (int level = TOP - 1; level >= 0; --level) {
        params.insert(params.end(),
                      {b, bucketOf(score, level), (bucketOf(score, level + 1) + 1) * FAN_OUT});
    }
    params.insert(params.end(), {b, score, seq});
    std::vector<SqlRow> rows;
    if (!db.execute(sql, params, &rows) || rows.empty()) {
        return -1;
    }
    return sqlInt(rows[0][0]);
}

bool SqlLeaderboardStore::findScoreAt(SqlDatabase& db, int board, int64_t& skip, int64_t& score) {
    int64_t low = 0, high = INT64_MAX;
    for (int level = LEVELS - 1; level >= 0; --level) {
        std::vector<SqlRow> rows;
        if (!db.execute("SELECT bucket, players FROM rank_counts WHERE board = ? AND level = ?"
                        " AND bucket >= ? AND bucket < ? AND players > 0 ORDER BY bucket DESC",
                        {int64_t{board}, int64_t{level}, low, high}, &rows)) {
            return false;
        }
        bool found = false;
        for (const SqlRow& row : rows) {
            int64_t players = sqlInt(row[1]);
            if (skip < players) {
                score = sqlInt(row[0]);
                found = true;
                break;
            }
            skip -= players;
        }
        if (!found) {
            return false;
        }
        low = score * FAN_OUT;
        high = (score + 1) * FAN_OUT;
    }
    return true;
}

StoreResult SqlLeaderboardStore::allTimePage(SqlDatabase& db, const PageQuery& query,
                                             RankPage& page) {
    const int64_t board = query.board;
    std::vector<SqlRow> rows;
    if (!db.execute("SELECT CAST(COALESCE(SUM(players), 0) AS BIGINT) FROM rank_counts"
                    " WHERE board = ? AND level = ?",
                    {board, int64_t{TOP}}, &rows) ||
        rows.empty()) {
        return fail(db);
    }
    page.total = static_cast<int>(sqlInt(rows[0][0]));
    rows.clear();
    if (!db.execute("SELECT score, seq FROM standings WHERE board = ? AND player_id = ?",
                    {board, int64_t{query.playerId}}, &rows)) {
        return fail(db);
    }
    if (!rows.empty()) {
        int64_t ahead = playersAhead(db, query.board, sqlInt(rows[0][0]), sqlInt(rows[0][1]));
        if (ahead < 0) {
            return fail(db);
        }
        page.yourRank = static_cast<int>(ahead + 1);
    }
    int64_t skip = query.startRank - 1, score = 0;
    if (query.startRank > page.total || !findScoreAt(db, query.board, skip, score)) {
        return StoreResult::Ok;  // the page lies past the end of the board
    }
    rows.clear();
    if (!db.execute("SELECT s.player_id, s.score, p.player_name, p.player_level"
                    " FROM standings s JOIN players p ON p.player_id = s.player_id"
                    " WHERE s.board = ? AND s.score <= ? ORDER BY s.score DESC, s.seq"
                    " LIMIT ? OFFSET ?",
                    {board, score, int64_t{query.endRank} - query.startRank + 1, skip}, &rows)) {
        return fail(db);
    }
    int rank = query.startRank;
    for (const SqlRow& row : rows) {
        page.rows.push_back({rank++, static_cast<int>(sqlInt(row[1])),
                             static_cast<int>(sqlInt(row[0])), static_cast<int>(sqlInt(row[3])),
                             sqlText(row[2])});
    }
    return StoreResult::Ok;
}

StoreResult SqlLeaderboardStore::dayPage(SqlDatabase& db, const PageQuery& query, RankPage& page) {
    const int64_t board = query.board, since = query.nowMs - DAY_MS;
    std::vector<SqlRow> rows;
    // The window's submissions as its index holds them; each player's best of them is picked
    // here, and only the page's players are read from their table.
    if (!db.execute("SELECT player_id, score, seq FROM submissions WHERE board = ? AND at_ms > ?",
                    {board, since}, &rows)) {
        return fail(db);
    }
    std::vector<DayStanding> standings = dayStandings(rows);
    page.total = static_cast<int>(standings.size());
    std::vector<int64_t> shown;
    for (size_t i = 0; i < standings.size(); ++i) {
        int rank = static_cast<int>(i) + 1;
        const DayStanding& standing = standings[i];
        if (standing.player == query.playerId) {
            page.yourRank = rank;
        }
        if (rank >= query.startRank && rank <= query.endRank) {
            page.rows.push_back(
                {rank, static_cast<int>(standing.score), static_cast<int>(standing.player), 0, {}});
            shown.push_back(standing.player);
        }
    }
    std::unordered_map<int64_t, SqlRow> named;
    if (!readPlayers(db, shown, named)) {
        return fail(db);
    }
    for (RankRow& row : page.rows) {
        auto found = named.find(row.playerId);
        if (found == named.end()) {
            return fail(db);  // a standing whose player is gone: the store is damaged
        }
        row.level = static_cast<int>(sqlInt(found->second[2]));
        row.name = sqlText(found->second[1]);
    }
    return StoreResult::Ok;
}

bool SqlLeaderboardStore::readPlayers(SqlDatabase& db, const std::vector<int64_t>& ids,
                                      std::unordered_map<int64_t, SqlRow>& found) {
    if (ids.empty()) {
        return true;
    }
    // One statement for the whole page. Its list of ids is padded to a power of two with 0,
    // which no player has, so a connection prepares at most a few forms of it.
    size_t slots = 1;
    while (slots < ids.size()) {
        slots *= 2;
    }
    std::string sql =
        "SELECT player_id, player_name, player_level FROM players WHERE player_id IN (?";
    for (size_t i = 1; i < slots; ++i) {
        sql += ", ?";
    }
    sql += ")";
    std::vector<SqlValue> params(ids.begin(), ids.end());
    params.resize(slots, int64_t{0});
    std::vector<SqlRow> rows;
    if (!db.execute(sql, params, &rows)) {
        return false;
    }
    for (SqlRow& row : rows) {
        const int64_t id = sqlInt(row[0]);
        found.emplace(id, std::move(row));
    }
    return true;
}
