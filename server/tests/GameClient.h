// The game's own leaderboard client (GameNetHelper over the request manager and the engine's
// HTTP client), driven to completion call by call, as the tests' way to talk to the service.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "net/GameNetHelper.h"
#include "net/ZvNetwork.h"
#include "tests/net/MainThreadQueue.h"

struct QueryResult {
    int code = -1;
    int yourRank = 0;
    int total = 0;
    std::vector<RankListItem> items;
};

/// Drops what a test left pending in the request manager; for the tests' TearDown.
inline void forgetPendingRequests() {
    ZvNetwork::cancelRequestByTag(GameNetHelper::REQUEST_TAG);
    meadow::testing::mainThread().runPending();
    lark::AutoreleasePool::getInstance().clear();
}

class GameClient {
  public:
    explicit GameClient(const std::string& baseUrl) {
        meadow::testing::mainThread();
        helper_.setServiceUrl(baseUrl);
    }

    /// The new player's id, or 0 with the code in `code`.
    int registerPlayer(const std::string& name, int* code = nullptr) {
        std::optional<int> result, id;
        helper_.RegPlayer(name, [&](int c, int playerId) {
            result = c;
            id = playerId;
        });
        meadow::testing::mainThread().runUntil([&] { return result.has_value(); });
        if (code) {
            *code = result.value_or(-1);
        }
        return id.value_or(0);
    }

    int submit(int playerId, const std::string& name, int level, int board, int score) {
        helper_.SetPlayer(playerId, name, level);
        std::optional<int> result;
        helper_.SubmitScore(board, score, [&](int c) { result = c; });
        meadow::testing::mainThread().runUntil([&] { return result.has_value(); });
        return result.value_or(-1);
    }

    QueryResult query(int playerId, int board, int period, int start, int end) {
        helper_.SetPlayer(playerId, "", 0);
        QueryResult out;
        bool done = false;
        helper_.QueryLeaderBoard(board, period, start, end, [&](int c, const RankListInfo& info) {
            out.code = c;
            out.yourRank = info.your_rank;
            out.total = info.total_num;
            if (info.items) {
                out.items = *info.items;
            }
            done = true;
        });
        meadow::testing::mainThread().runUntil([&] { return done; });
        return out;
    }

    /// Sends a body of our own choosing through the game's request manager; returns the
    /// request manager's code and the reply text.
    static std::pair<int, std::string> post(const std::string& url, const std::string& body) {
        std::optional<int> code;
        std::string text;
        ZvNetwork::httpRequestPOST(
            url.c_str(), body.data(), static_cast<int>(body.size()),
            [&](int c, const char* reply) {
                code = c;
                text = reply ? reply : "";
            },
            {"Content-Type: application/json"}, GameNetHelper::REQUEST_TAG, 20);
        meadow::testing::mainThread().runUntil([&] { return code.has_value(); });
        return {code.value_or(-1), text};
    }

  private:
    GameNetHelper helper_{1, 0};
};
