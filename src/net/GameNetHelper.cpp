#include "net/GameNetHelper.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "app/ZvGameUtils.h"
#include "engine/base/Log.h"
#include "net/ZvNetwork.h"
#include "protocol/LeaderboardWire.h"
#include "save/ZvGameDatas.h"

namespace {

namespace wire = leaderboard_wire;
using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

enum class ReplyState { Answered, Failed, Silent };

struct Reply {
    ReplyState state = ReplyState::Silent;
    int code = 0;
    const rapidjson::Value* data = nullptr;
};

// Sorts a reply into: answered (with its "data"), failed (with the code the caller gets), or
// one the service sent without its envelope, which nobody is told about.
Reply readReply(int code, const char* text, rapidjson::Document& document) {
    if (code != 0) {
        return {ReplyState::Failed, GameNetHelper::RESULT_NO_ANSWER, nullptr};
    }
    // Parsed without recursion: a reply nested a million deep must not overflow the stack.
    if (document.Parse<rapidjson::kParseIterativeFlag>(text ? text : "").HasParseError()) {
        return {ReplyState::Failed, GameNetHelper::RESULT_BAD_REPLY, nullptr};
    }
    if (!document.IsObject() || !document.HasMember(wire::ERR_CODE) ||
        !document.HasMember(wire::DATA)) {
        return {};
    }
    const rapidjson::Value& errorCode = document[wire::ERR_CODE];
    if (!errorCode.IsInt()) {  // an error code we cannot read is no valid reply either
        return {ReplyState::Failed, GameNetHelper::RESULT_BAD_REPLY, nullptr};
    }
    if (errorCode.GetInt() != 0) {
        return {ReplyState::Failed, errorCode.GetInt(), nullptr};
    }
    return {ReplyState::Answered, 0, &document[wire::DATA]};
}

bool hasInt(const rapidjson::Value& object, const char* key) {
    return object.IsObject() && object.HasMember(key) && object[key].IsInt();
}

int intOr0(const rapidjson::Value& object, const char* key) {
    return hasInt(object, key) ? object[key].GetInt() : 0;
}

// A rank or a count of ranked players, kept within 0..MAX_RANK.
int rankOr0(const rapidjson::Value& object, const char* key) {
    return std::clamp(intOr0(object, key), 0, RankListInfo::MAX_RANK);
}

// A row's score or level: the service takes neither below 0, and the number font has no minus
// sign, so a forged -500 would show as 500. A level stays within the game's own levels, which
// also keeps its figure clear of the name beside it.
int scoreOr0(const rapidjson::Value& object) {
    return std::max(intOr0(object, wire::SCORE), 0);
}
int levelOr0(const rapidjson::Value& object) {
    return std::clamp(intOr0(object, wire::PLAYER_LEVEL), 0, ZvGameDatas::MAX_LEVEL);
}

// A player name as the game shows names: control characters dropped, cut to the first
// characters. The service refuses such names, so only a forged reply holds them.
std::string nameOrEmpty(const rapidjson::Value& object, const char* key) {
    if (object.IsObject() && object.HasMember(key) && object[key].IsString()) {
        return ZvGameUtils::shownName({object[key].GetString(), object[key].GetStringLength()});
    }
    return {};
}

void writeString(JsonWriter& writer, const std::string& text) {
    writer.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
}

std::string composeUrl(const std::string& base, const char* body, const char* name) {
    return base + name + "?" + wire::CHECKSUM_PARAM + "=" +
           calcChecksum(body, static_cast<int>(std::strlen(body)));
}

}  // namespace

std::string calcChecksum(const void* data, int length) {
    return wire::checksum(MEADOW_LEADERBOARD_PREFIX, data,
                          static_cast<size_t>(std::max(length, 0)));
}

std::string GetRequestURL(const char* body, const char* name) {
    return composeUrl(MEADOW_LEADERBOARD_URL, body, name);
}

GameNetHelper::GameNetHelper(int appId, int value)
    : appId_(appId), value_(value), serviceUrl_(MEADOW_LEADERBOARD_URL) {}

void GameNetHelper::SetPlayer(int playerId, const std::string& name, int level) {
    playerId_ = playerId;
    playerName_ = name;
    playerLevel_ = level;
}

void GameNetHelper::RegPlayer(const std::string& name, RegCallback callback) {
    regCallback_ = std::move(callback);
    playerName_ = name;
    rapidjson::StringBuffer body;
    JsonWriter writer(body);
    writer.StartObject();
    writer.Key(wire::APP_ID);
    writer.Int(appId_);
    writer.Key(wire::PLAYER_NAME);
    writeString(writer, name);
    writer.Key(wire::PLATFORM_CODE);
    writer.Int(platformCode_);
    writer.EndObject();
    netRequest(wire::REG_PLAYER, body.GetString(),
               [this](int code, const char* text) { onRegPlayerCallback(code, text); });
}

void GameNetHelper::SubmitScore(int lbId, int score, SubmitCallback callback) {
    submitCallback_ = std::move(callback);
    rapidjson::StringBuffer body;
    JsonWriter writer(body);
    writer.StartObject();
    writer.Key(wire::LB_ID);
    writer.Int(lbId);
    writer.Key(wire::PLAYER_ID);
    writer.Int(playerId_);
    writer.Key(wire::PLAYER_NAME);
    writeString(writer, playerName_);
    writer.Key(wire::SCORE);
    writer.Int(score);
    writer.Key(wire::PLAYER_LEVEL);
    writer.Int(playerLevel_);
    writer.EndObject();
    netRequest(wire::SUBMIT_SCORE, body.GetString(),
               [this](int code, const char* text) { onSubmitScoreCallback(code, text); });
}

void GameNetHelper::QueryLeaderBoard(int lbId, int lbType, int startRank, int endRank,
                                     QueryCallback callback) {
    queryCallback_ = std::move(callback);
    askedRows_ = static_cast<size_t>(
        std::clamp(int64_t{endRank} - startRank + 1, int64_t{0}, int64_t{MAX_ROWS}));
    rapidjson::StringBuffer body;
    JsonWriter writer(body);
    writer.StartObject();
    writer.Key(wire::LB_ID);
    writer.Int(lbId);
    writer.Key(wire::LB_TYPE);
    writer.Int(lbType);
    writer.Key(wire::PLAYER_ID);
    writer.Int(playerId_);
    writer.Key(wire::START_RANK);
    writer.Int(startRank);
    writer.Key(wire::END_RANK);
    writer.Int(endRank);
    writer.EndObject();
    netRequest(wire::QUERY_SCORE, body.GetString(),
               [this](int code, const char* text) { onQueryLeaderBoardCallback(code, text); });
}

void GameNetHelper::netRequest(const char* name, const char* body, ReplyHandler callback) {
    if (!callback) {
        return;
    }
    std::string url = composeUrl(serviceUrl_, body, name);
    ZvNetwork::httpRequestPOST(url.c_str(), body, static_cast<int>(std::strlen(body)),
                               std::move(callback), {"Content-Type: application/json"}, REQUEST_TAG,
                               REQUEST_TIMEOUT);
}

void GameNetHelper::onRegPlayerCallback(int code, const char* text) {
    if (!regCallback_) {
        return;
    }
    rapidjson::Document document;
    Reply reply = readReply(code, text, document);
    if (reply.state == ReplyState::Answered && hasInt(*reply.data, wire::PLAYER_ID) &&
        (*reply.data)[wire::PLAYER_ID].GetInt() <= 0) {
        // The game keeps 0 for "not registered": taking such an id would register again with
        // every request, without end, and a negative one names nobody.
        lark::log("leaderboard registration answered with player id %d; refused",
                  (*reply.data)[wire::PLAYER_ID].GetInt());
        reply = {ReplyState::Failed, RESULT_BAD_REPLY, nullptr};
    }
    if (reply.state == ReplyState::Failed) {
        regCallback_(reply.code, 0);
    } else if (reply.state == ReplyState::Answered && hasInt(*reply.data, wire::PLAYER_ID)) {
        playerId_ = (*reply.data)[wire::PLAYER_ID].GetInt();
        regCallback_(0, playerId_);
    }
}

void GameNetHelper::onSubmitScoreCallback(int code, const char* text) {
    if (!submitCallback_) {
        return;
    }
    rapidjson::Document document;
    Reply reply = readReply(code, text, document);
    if (reply.state != ReplyState::Silent) {
        submitCallback_(reply.code);
    }
}

void GameNetHelper::onQueryLeaderBoardCallback(int code, const char* text) {
    if (!queryCallback_) {
        return;
    }
    rapidjson::Document document;
    rankItems_.clear();
    RankListInfo info;
    info.items = &rankItems_;
    Reply reply = readReply(code, text, document);
    if (reply.state == ReplyState::Failed) {
        queryCallback_(reply.code, info);
        return;
    }
    if (reply.state == ReplyState::Silent) {
        return;
    }
    const rapidjson::Value& data = *reply.data;
    info.your_rank = rankOr0(data, wire::YOUR_RANK);
    info.total_num = rankOr0(data, wire::TOTAL_NUM);
    if (data.IsObject() && data.HasMember(wire::SCORE_ITEMS) && data[wire::SCORE_ITEMS].IsArray()) {
        // Only the rows asked for are used: a reply of thousands of rows shows one page.
        for (const rapidjson::Value& row : data[wire::SCORE_ITEMS].GetArray()) {
            if (rankItems_.size() >= askedRows_) {
                lark::log(
                    "leaderboard reply holds more than the %zu rows asked for; the rest "
                    "are ignored",
                    askedRows_);
                break;
            }
            rankItems_.push_back({rankOr0(row, wire::RANK_NO), scoreOr0(row),
                                  intOr0(row, wire::PLAYER_ID), levelOr0(row),
                                  nameOrEmpty(row, wire::PLAYER_NAME)});
        }
    }
    queryCallback_(0, info);
}
