// Told when the leaderboard page has closed.
#pragma once

class ZvLeaderboardDelegate {
  public:
    virtual ~ZvLeaderboardDelegate() = default;
    virtual void leaderboardDismissed() {}
};
