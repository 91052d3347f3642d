/*
 * Builds one page of a board's ranking and the asking player's own rank. An all-time request turns
 * a rank into a score by walking the count buckets from coarse to fine, then reads the standings
 * from that score on; the asking player's rank comes from summing the same buckets above their
 * score. A last-day request loads the window's submissions, reduces them to one standing per
 * player, sorts them in memory and then looks up the names. Both orders are score descending, then
 * seq ascending, in the SQL as in the comparison function, and must stay the same. Database
 * failures are logged where a page step gives up.
 */
#include "server/SqlRankPages.h"

#include <algorithm>
#include <unordered_map>

#include "server/RankBuckets.h"
#include "server/ServerLog.h"

using namespace rank_buckets;

namespace {

StoreResult failed(SqlDatabase& db) {
    ServerLog::write(LogLevel::Error, "storage: " + db.lastError());
    return StoreResult::Failed;
}

// Players ahead of a standing: counts of the higher buckets of the top level, then of each
// level's higher buckets inside the standing's bucket of the level above, then the equal
// scores reached earlier.
std::string sumAboveSql() {
    // SUM over no rows gives NULL, which would turn the whole sum NULL, hence the COALESCE around
    // each part. The outer cast keeps the result a 64-bit integer, since PostgreSQL sums BIGINT
    // columns as NUMERIC.
    std::string sql =
        "SELECT CAST(COALESCE((SELECT SUM(players) FROM rank_counts"
        " WHERE board = ? AND level = " +
        std::to_string(TOP) + " AND bucket > ?), 0)";
    // Each lower level adds three placeholders: board, the standing's own bucket, and the
    // exclusive end of its parent bucket. playersAhead binds them in this same order, so the two
    // loops must change together.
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
        // try_emplace leaves an existing entry alone, so a player's later rows only replace the
        // stored one when they rank before it.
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
    // The map yields players in no particular order; ranks exist only after this sort.
    std::sort(ranked.begin(), ranked.end(), ranksBefore);
    return ranked;
}

}  // namespace

StoreResult SqlRankPages::read(SqlDatabase& db, const PageQuery& query, RankPage& page) {
    return query.period == PERIOD_LAST_DAY ? dayPage(db, query, page)
                                           : allTimePage(db, query, page);
}

int64_t SqlRankPages::playersAhead(SqlDatabase& db, int board, int64_t score, int64_t seq) {
    // The text is built once and stays identical, so a connection that keeps prepared statements
    // by their text, as SqliteDatabase does, can reuse this one.
    static const std::string sql = sumAboveSql();
    const int64_t b = board;
    std::vector<SqlValue> params = {b, bucketOf(score, TOP)};
    for (int level = TOP - 1; level >= 0; --level) {
        // The end is the first bucket of the parent's right neighbour. With 256 buckets to a
        // parent, score 1000 lies in level 1 bucket 3, so level 0 sums buckets 1001 to 1023, and
        // the higher scores are already counted by the levels above.
        params.insert(params.end(),
                      {b, bucketOf(score, level), (bucketOf(score, level + 1) + 1) * FAN_OUT});
    }
    params.insert(params.end(), {b, score, seq});
    std::vector<SqlRow> rows;
    if (!db.execute(sql, params, &rows) || rows.empty()) {
        // No count is negative, so -1 cannot be mistaken for a result.
        return -1;
    }
    return sqlInt(rows[0][0]);
}

bool SqlRankPages::findScoreAt(SqlDatabase& db, int board, int64_t& skip, int64_t& score) {
    // The range is half open and at the top level covers every bucket; each level then narrows it
    // to the children of the bucket chosen.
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
            // With skip 5 and buckets of 3 and 4 players from the top, the first is passed over
            // (skip becomes 2) and the second is chosen, since 2 < 4. The remaining 2 carries on
            // into the next level down.
            if (skip < players) {
                // Holds a bucket number of the current level until level 0, where a bucket is a
                // single score.
                score = sqlInt(row[0]);
                found = true;
                break;
            }
            skip -= players;
        }
        if (!found) {
            return false;
        }
        // Bucket 3 of one level, for example, spans buckets 768 to 1023 of the level below.
        low = score * FAN_OUT;
        high = (score + 1) * FAN_OUT;
    }
    return true;
}

StoreResult SqlRankPages::allTimePage(SqlDatabase& db, const PageQuery& query, RankPage& page) {
    const int64_t board = query.board;
    std::vector<SqlRow> rows;
    // Every standing is counted once at each level, so the top level, having the fewest rows,
    // gives the board's total most cheaply.
    if (!db.execute("SELECT CAST(COALESCE(SUM(players), 0) AS BIGINT) FROM rank_counts"
                    " WHERE board = ? AND level = ?",
                    {board, int64_t{TOP}}, &rows) ||
        rows.empty()) {
        return failed(db);
    }
    page.total = static_cast<int>(sqlInt(rows[0][0]));
    // execute appends to the rows it is given, so the vector is emptied before each reuse.
    rows.clear();
    if (!db.execute("SELECT score, seq FROM standings WHERE board = ? AND player_id = ?",
                    {board, int64_t{query.playerId}}, &rows)) {
        return failed(db);
    }
    // A player without a standing on this board leaves yourRank as the caller set it.
    if (!rows.empty()) {
        int64_t ahead = playersAhead(db, query.board, sqlInt(rows[0][0]), sqlInt(rows[0][1]));
        if (ahead < 0) {
            return failed(db);
        }
        // A rank is one more than the players ahead: nobody ahead means rank 1.
        page.yourRank = static_cast<int>(ahead + 1);
    }
    int64_t skip = query.startRank - 1, score = 0;
    if (query.startRank > page.total || !findScoreAt(db, query.board, skip, score)) {
        return StoreResult::Ok;  // the page lies past the end of the board
    }
    rows.clear();
    // Starting at the score found keeps the offset small: it passes over only players who share
    // that score, not everyone ranked higher. Ranks 11 to 20 give a limit of 10.
    if (!db.execute("SELECT s.player_id, s.score, p.player_name, p.player_level"
                    " FROM standings s JOIN players p ON p.player_id = s.player_id"
                    " WHERE s.board = ? AND s.score <= ? ORDER BY s.score DESC, s.seq"
                    " LIMIT ? OFFSET ?",
                    {board, score, int64_t{query.endRank} - query.startRank + 1, skip}, &rows)) {
        return failed(db);
    }
    int rank = query.startRank;
    for (const SqlRow& row : rows) {
        page.rows.push_back({rank++, static_cast<int>(sqlInt(row[1])),
                             static_cast<int>(sqlInt(row[0])), static_cast<int>(sqlInt(row[3])),
                             sqlText(row[2])});
    }
    return StoreResult::Ok;
}

StoreResult SqlRankPages::dayPage(SqlDatabase& db, const PageQuery& query, RankPage& page) {
    // The comparison with this bound is strict, so a submission exactly DAY_MS old no longer
    // counts.
    const int64_t board = query.board, since = query.nowMs - DAY_MS;
    std::vector<SqlRow> rows;
    // The window's submissions as its index holds them; each player's best of them is picked
    // here, and only the page's players are read from their table.
    if (!db.execute("SELECT player_id, score, seq FROM submissions WHERE board = ? AND at_ms > ?",
                    {board, since}, &rows)) {
        return failed(db);
    }
    std::vector<DayStanding> standings = dayStandings(rows);
    page.total = static_cast<int>(standings.size());
    std::vector<int64_t> shown;
    // The loop runs past the page's end because the asking player may stand anywhere, and their
    // rank is wanted even when their row is not shown.
    for (size_t i = 0; i < standings.size(); ++i) {
        int rank = static_cast<int>(i) + 1;
        const DayStanding& standing = standings[i];
        if (standing.player == query.playerId) {
            page.yourRank = rank;
        }
        if (rank >= query.startRank && rank <= query.endRank) {
            // Level and name are placeholders until the players are read below.
            page.rows.push_back(
                {rank, static_cast<int>(standing.score), static_cast<int>(standing.player), 0, {}});
            shown.push_back(standing.player);
        }
    }
    std::unordered_map<int64_t, SqlRow> named;
    if (!readPlayers(db, shown, named)) {
        return failed(db);
    }
    for (RankRow& row : page.rows) {
        auto found = named.find(row.playerId);
        if (found == named.end()) {
            return failed(db);  // a standing whose player is gone: the store is damaged
        }
        row.level = static_cast<int>(sqlInt(found->second[2]));
        row.name = sqlText(found->second[1]);
    }
    return StoreResult::Ok;
}

bool SqlRankPages::readPlayers(SqlDatabase& db, const std::vector<int64_t>& ids,
                               std::unordered_map<int64_t, SqlRow>& found) {
    // Without this an empty page would still run a query, as the list always has at least one
    // placeholder.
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
    // Five ids, for example, take 8 slots, the last three bound to 0. slots is never below the
    // number of ids, so resizing cannot drop one.
    params.resize(slots, int64_t{0});
    std::vector<SqlRow> rows;
    if (!db.execute(sql, params, &rows)) {
        return false;
    }
    for (SqlRow& row : rows) {
        // The id is copied out before the row is moved into the map. Ids without a player are
        // simply missing from the map, which the caller has to check.
        const int64_t id = sqlInt(row[0]);
        found.emplace(id, std::move(row));
    }
    return true;
}
