// Client of the online leaderboard: registers the player, submits scores and reads ranking
// pages, each as one JSON request whose body is vouched for by a checksum in the URL.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "net/RankListInfo.h"
#include "net/RankListItem.h"
#include "protocol/LeaderboardWire.h"

/// The checksum the service expects for a request body: 16 upper-case hexadecimal digits.
std::string calcChecksum(const void* data, int length);
/// Service address + operation name + "?checksum=" + checksum of the body.
std::string GetRequestURL(const char* body, const char* name);

class GameNetHelper {
  public:
    using RegCallback = std::function<void(int code, int playerId)>;
    using SubmitCallback = std::function<void(int code)>;
    using QueryCallback = std::function<void(int code, const RankListInfo& info)>;
    using ReplyHandler = std::function<void(int code, const char* text)>;

    static constexpr int RESULT_NO_ANSWER = 103;
    static constexpr int RESULT_BAD_REPLY = 105;
    /// The service's answer when it knows no player with the request's player_id.
    static constexpr int RESULT_UNKNOWN_PLAYER = leaderboard_wire::ERR_UNKNOWN_PLAYER;
    static constexpr int REQUEST_TAG = 102;
    static constexpr float REQUEST_TIMEOUT = 20.0f;
    /// The most rows one query may ask for (a page shows 30).
    static constexpr int MAX_ROWS = 100;

    GameNetHelper(int appId, int value);

    void SetPlayer(int playerId, const std::string& name, int level);
    void RegPlayer(const std::string& name, RegCallback callback);
    void SubmitScore(int lbId, int score, SubmitCallback callback);
    void QueryLeaderBoard(int lbId, int lbType, int startRank, int endRank, QueryCallback callback);
    void netRequest(const char* name, const char* body, ReplyHandler callback);

    void onRegPlayerCallback(int code, const char* text);
    void onSubmitScoreCallback(int code, const char* text);
    void onQueryLeaderBoardCallback(int code, const char* text);

    int getPlayerId() const { return playerId_; }
    /// The service address; the build setting unless a test points it elsewhere.
    void setServiceUrl(const std::string& url) { serviceUrl_ = url; }

  private:
    int appId_;
    int value_;
    int platformCode_ = 1;
    int playerId_ = 0;
    std::string playerName_;
    int playerLevel_ = 0;
    std::vector<RankListItem> rankItems_;
    size_t askedRows_ = 0;  // rows the latest query asked for; a reply's further rows are dropped
    RegCallback regCallback_;
    SubmitCallback submitCallback_;
    QueryCallback queryCallback_;
    std::string serviceUrl_;
};
