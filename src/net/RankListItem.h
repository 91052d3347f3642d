// One row of a leaderboard page as the service reports it.
#pragma once

#include <string>

/// One ranking row.
struct RankListItem {
    int rank_no = 0;
    int score = 0;
    int player_id = 0;
    int player_level = 0;
    std::string player_name;
};
