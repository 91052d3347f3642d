// Where the leaderboard keeps its players and scores. The service speaks only to this
// interface; each backend commits a change before its call returns.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// Boards and periods as the game asks for them.
enum : int { BOARD_FREE_MODE = 1, BOARD_EXPERIENCE = 2 };
enum : int { PERIOD_ALL_TIME = 0, PERIOD_LAST_DAY = 1 };

/// The rolling window of the day board, in milliseconds.
constexpr int64_t DAY_MS = 24LL * 60 * 60 * 1000;

struct NewPlayer {
    std::string name;
    int appId = 0;
    int platformCode = 0;
    int64_t nowMs = 0;
};

struct ScoreSubmission {
    int board = 0;
    int playerId = 0;
    std::string name;  ///< the player's name and level as of this submission
    int level = 0;
    int score = 0;
    int64_t nowMs = 0;
};

struct PageQuery {
    int board = 0;
    int period = 0;
    int playerId = 0;
    int startRank = 1;  ///< first rank of the page, 1-based
    int endRank = 1;    ///< last rank, inclusive
    int64_t nowMs = 0;
};

struct RankRow {
    int rank = 0;
    int score = 0;
    int playerId = 0;
    int level = 0;
    std::string name;
};

struct RankPage {
    int yourRank = 0;  ///< 0: the asking player is not on the board
    int total = 0;     ///< players ranked on the board and period
    std::vector<RankRow> rows;
};

enum class StoreResult { Ok, UnknownPlayer, Failed };

class LeaderboardStore {
  public:
    virtual ~LeaderboardStore() = default;
    /// The new player's id, or 0 when the store failed.
    virtual int registerPlayer(const NewPlayer& player) = 0;
    /// Records the submission; on a board the player's standing changes as the board's rule
    /// says (free mode: the best stands; experience: the latest value).
    virtual StoreResult submitScore(const ScoreSubmission& submission) = 0;
    virtual StoreResult queryPage(const PageQuery& query, RankPage& page) = 0;
};
