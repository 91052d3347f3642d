// The few things the game and the leaderboard service must agree on byte for byte: the request
// checksum and the names of the operations and body members.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace leaderboard_wire {

/// The secret prefix is exactly this many bytes: a shorter setting is padded with zero bytes,
/// a longer one cut.
constexpr size_t PREFIX_LENGTH = 8;

/// The 16 upper-case hexadecimal digits that vouch for a request body: the middle half of the
/// MD5 digest of the 8-byte prefix followed by the body.
std::string checksum(std::string_view prefix, const void* data, size_t length);

// Operation names, appended to the service's base URL.
inline constexpr const char* REG_PLAYER = "RegPlayer";
inline constexpr const char* SUBMIT_SCORE = "SubmitScore";
inline constexpr const char* QUERY_SCORE = "QueryScore";

/// The answer's err_code when the service knows no player with the request's player_id.
inline constexpr int ERR_UNKNOWN_PLAYER = 1004;

/// The query parameter that carries the checksum.
inline constexpr const char* CHECKSUM_PARAM = "checksum";

// Members of request bodies and replies.
inline constexpr const char* APP_ID = "app_id";
inline constexpr const char* PLATFORM_CODE = "platform_code";
inline constexpr const char* PLAYER_ID = "player_id";
inline constexpr const char* PLAYER_NAME = "player_name";
inline constexpr const char* PLAYER_LEVEL = "player_level";
inline constexpr const char* LB_ID = "lb_id";
inline constexpr const char* LB_TYPE = "lb_type";
inline constexpr const char* SCORE = "score";
inline constexpr const char* START_RANK = "start_rank";
inline constexpr const char* END_RANK = "end_rank";
inline constexpr const char* ERR_CODE = "err_code";
inline constexpr const char* DATA = "data";
inline constexpr const char* YOUR_RANK = "your_rank";
inline constexpr const char* TOTAL_NUM = "total_num";
inline constexpr const char* SCORE_ITEMS = "score_items";
inline constexpr const char* RANK_NO = "rank_no";

}  // namespace leaderboard_wire
