// The pages of a board as the leaderboard's tables rank them: all-time pages through the
// rank counts (a rank sums at most about 900 counts whatever the board's size), 24-hour pages
// from the window's submissions, each player's best of them.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "server/LeaderboardStore.h"
#include "server/SqlDatabase.h"

class SqlRankPages {
  public:
    /// Reads the page `query` asks for on `db`, inside the caller's transaction; the asking
    /// player is known to exist.
    static StoreResult read(SqlDatabase& db, const PageQuery& query, RankPage& page);

  private:
    static StoreResult allTimePage(SqlDatabase& db, const PageQuery& query, RankPage& page);
    static StoreResult dayPage(SqlDatabase& db, const PageQuery& query, RankPage& page);
    /// The rows (player_id, player_name, player_level) of the players `ids` names, by id, read
    /// in one statement. False on failure.
    static bool readPlayers(SqlDatabase& db, const std::vector<int64_t>& ids,
                            std::unordered_map<int64_t, SqlRow>& found);
    /// Players ahead of the standing (score, seq): higher scores, then equal scores reached
    /// earlier. -1 on failure.
    static int64_t playersAhead(SqlDatabase& db, int board, int64_t score, int64_t seq);
    /// Finds the score of the (skip + 1)-th player from the top; `skip` becomes the number of
    /// players with that score to pass over. False when the board is shorter or on failure.
    static bool findScoreAt(SqlDatabase& db, int board, int64_t& skip, int64_t& score);
};
