// The leaderboard's operations as the game calls them: checks a request (checksum, JSON,
// members), asks the store and writes the reply envelope {"err_code":..,"data":{..}}.
// Knows nothing of HTTP.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "protocol/LeaderboardWire.h"
#include "server/LeaderboardStore.h"

/// The service's own error codes in "err_code"; 0 is success.
enum ErrorCode : int {
    ERR_OK = 0,
    ERR_BAD_CHECKSUM = 1001,  ///< the checksum does not match the body
    ERR_BAD_JSON = 1002,      ///< the body is not one JSON object (or not UTF-8)
    ERR_BAD_MEMBER = 1003,    ///< a member is missing or not a 32-bit integer / string
    ERR_UNKNOWN_PLAYER = leaderboard_wire::ERR_UNKNOWN_PLAYER,  ///< no player has this id
    ERR_UNKNOWN_BOARD = 1005,                                   ///< lb_id is neither 1 nor 2
    ERR_UNKNOWN_PERIOD = 1006,                                  ///< lb_type is neither 0 nor 1
    ERR_BAD_RANKS = 1007,  ///< start_rank < 1 or start_rank > end_rank
    ERR_BAD_NAME = 1008,   ///< empty, too long, not UTF-8 or holding control characters
    ERR_BAD_SCORE = 1009,  ///< score or player_level below 0
    ERR_UNKNOWN_OPERATION = 1010,
    ERR_STORAGE = 1500,  ///< the store failed; nothing was changed
};

class LeaderboardService {
  public:
    /// Longest player name, in bytes of UTF-8 (the game's names are at most 8 characters).
    static constexpr size_t MAX_NAME_BYTES = 64;
    /// Most ranks one query returns: a longer span is cut to this many from start_rank.
    static constexpr int MAX_PAGE_SPAN = 100;

    using Clock = std::function<int64_t()>;  ///< milliseconds since the epoch

    LeaderboardService(LeaderboardStore& store, std::string prefix, Clock clock);
    /// Milliseconds since the epoch, from the system clock.
    static int64_t systemClockMs();

    struct Reply {
        int errCode = ERR_OK;
        std::string body;  ///< the JSON reply
    };
    /// Handles operation `name` with the raw request body and its claimed checksum.
    Reply handle(std::string_view name, std::string_view body, std::string_view checksum);
    /// True when `name` is one of the operations handle() answers.
    static bool isOperation(std::string_view name);

    /// True when the name may be stored: 1..MAX_NAME_BYTES bytes of well-formed UTF-8 without
    /// control characters.
    static bool isAcceptableName(std::string_view name);

  private:
    LeaderboardStore& store_;
    std::string prefix_;
    Clock clock_;
};
