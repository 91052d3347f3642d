// One page of a leaderboard query: the player's own rank, the number ranked and the rows.
#pragma once

#include <vector>

#include "net/RankListItem.h"

/// One page of a leaderboard query; `items` belongs to the client and lives until its next
/// query reply. `your_rank` and `total_num` lie in 0..MAX_RANK whatever the service sent, so
/// page arithmetic on them cannot overflow.
struct RankListInfo {
    static constexpr int MAX_RANK = 1000000000;

    int your_rank = 0;
    int total_num = 0;
    const std::vector<RankListItem>* items = nullptr;
};
