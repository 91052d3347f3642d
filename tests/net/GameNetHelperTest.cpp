/*
 * Checks the leaderboard client from both ends: the checksums, URLs and bodies it sends, and what
 * its callbacks make of the replies. The wire tests talk to a FakeHttpServer and run the
 * main-thread queue until a callback has come. The reply tests skip the network: they start a
 * request only to store its callback, cancel it, and hand a reply text straight to the handler.
 * Requests share one tag, so a single cancel clears them all before the helper they belong to goes
 * away.
 */
#include "net/GameNetHelper.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "app/ZvGameUtils.h"
#include "engine/net/HttpClient.h"
#include "net/ZvNetwork.h"
#include "tests/net/FakeHttpServer.h"
#include "tests/net/MainThreadQueue.h"

using meadow::testing::FakeHttpServer;
using meadow::testing::FakeReply;
using meadow::testing::mainThread;

namespace {

TEST(LeaderboardChecksum, MatchesTheServiceDigestOfPrefixAndBody) {
    // The prefix is fixed when the program is built and goes into the digest, so with another one
    // these two answers can't match.
    if (std::string(MEADOW_LEADERBOARD_PREFIX) != "MdwArch8") {
        GTEST_SKIP() << "known answers are for the default prefix";
    }
    const char* body = R"({"app_id":1,"player_name":"Robin","platform_code":1})";
    EXPECT_EQ(calcChecksum(body, static_cast<int>(std::strlen(body))), "69E76A8F63A71622");
    // An empty body still has a digest, that of the prefix alone.
    EXPECT_EQ(calcChecksum("", 0), "B5F6183919223218");
}

TEST(LeaderboardChecksum, UrlCarriesOperationAndChecksumOfTheBody) {
    const char* body = R"({"lb_id":1})";
    EXPECT_EQ(GetRequestURL(body, "QueryScore"),
              std::string(MEADOW_LEADERBOARD_URL) +
                  "QueryScore?checksum=" + calcChecksum(body, static_cast<int>(std::strlen(body))));
    // Guards against a checksum that ignores the body, which the comparison above would not notice
    // because it calls the same function.
    EXPECT_NE(calcChecksum("a", 1), calcChecksum("b", 1));
}

class GameNetHelperWireTest : public ::testing::Test {
  protected:
    void SetUp() override {
        mainThread();
        helper.setServiceUrl(server.baseUrl() + "Game/");
    }
    // Runs while the helper and the server still exist: requests are cancelled first, then work
    // already queued for the main thread is run, so nothing is left over for the next test.
    void TearDown() override {
        ZvNetwork::cancelRequestByTag(GameNetHelper::REQUEST_TAG);
        mainThread().runPending();
        lark::AutoreleasePool::getInstance().clear();
    }
    meadow::testing::RecordedRequest onlyRequest() {
        auto seen = server.waitForRequests(1);
        // EXPECT lets the test go on after a failure, so an empty list is answered with a blank
        // request instead of being indexed.
        EXPECT_EQ(seen.size(), 1u);
        return seen.empty() ? meadow::testing::RecordedRequest{} : seen[0];
    }

    FakeHttpServer server;
    GameNetHelper helper{1, 0};
};

// Bodies are compared byte for byte, member order and lack of spaces included, because the
// checksum in the URL covers exactly those bytes. The player's id, name and level come from
// SetPlayer and not from the arguments of the later call.
TEST_F(GameNetHelperWireTest, RequestsArePostsOfCompactJsonWithChecksummedUrls) {
    struct Case {
        std::function<void(GameNetHelper&)> send;
        std::string operation;
        std::string body;
    };
    const Case cases[] = {
        {[](GameNetHelper& h) { h.RegPlayer("Robin", [](int, int) {}); }, "RegPlayer",
         R"({"app_id":1,"player_name":"Robin","platform_code":1})"},
        {[](GameNetHelper& h) {
             h.SetPlayer(42, "Robin", 7);
             h.SubmitScore(1, 1234, [](int) {});
         },
         "SubmitScore",
         R"({"lb_id":1,"player_id":42,"player_name":"Robin","score":1234,"player_level":7})"},
        {[](GameNetHelper& h) {
             h.SetPlayer(42, "Robin", 7);
             h.QueryLeaderBoard(2, 1, 31, 60, [](int, const RankListInfo&) {});
         },
         "QueryScore", R"({"lb_id":2,"lb_type":1,"player_id":42,"start_rank":31,"end_rank":60})"},
    };
    for (const Case& c : cases) {
        // A server for this case alone, so its first record is this case's request.
        FakeHttpServer fresh;
        helper.setServiceUrl(fresh.baseUrl() + "Game/");
        c.send(helper);
        auto seen = fresh.waitForRequests(1);
        ASSERT_EQ(seen.size(), 1u) << c.operation;
        EXPECT_EQ(seen[0].method, "POST");
        EXPECT_EQ(seen[0].target, "/Game/" + c.operation + "?checksum=" +
                                      calcChecksum(c.body.data(), int(c.body.size())));
        EXPECT_EQ(seen[0].headers["content-type"], "application/json");
        EXPECT_EQ(seen[0].body, c.body);
        // The replies don't matter here, so the request is dropped before its server goes out of
        // scope.
        ZvNetwork::cancelRequestByTag(GameNetHelper::REQUEST_TAG);
    }
}

TEST_F(GameNetHelperWireTest, NameIsEscapedAndTheChecksumCoversTheBytesSent) {
    // The quote and the newline must be escaped, while the three-byte UTF-8 character passes
    // through as it is. The checksum is taken over the escaped text, since that is what the
    // service receives.
    helper.RegPlayer("Bo\"b\n\xe5\xbc\x93", [](int, int) {});
    auto request = onlyRequest();
    EXPECT_EQ(request.body,
              "{\"app_id\":1,\"player_name\":\"Bo\\\"b\\n\xe5\xbc\x93\",\"platform_code\":1}");
    EXPECT_EQ(request.target, "/Game/RegPlayer?checksum=" +
                                  calcChecksum(request.body.data(), int(request.body.size())));
}

TEST_F(GameNetHelperWireTest, RegistrationStoresTheIdUsedByLaterRequests) {
    // One reply serves both calls below: registration reads the id from it, and the submission
    // needs just the error code and the data object.
    server.setReply({200, R"({"err_code":0,"data":{"player_id":77}})", 0, false});
    std::optional<std::pair<int, int>> result;
    helper.RegPlayer("Robin", [&](int code, int id) { result = {code, id}; });
    ASSERT_TRUE(mainThread().runUntil([&] { return result.has_value(); }));
    EXPECT_EQ(*result, std::make_pair(0, 77));
    EXPECT_EQ(helper.getPlayerId(), 77);

    std::optional<int> submitted;
    helper.SubmitScore(1, 5, [&](int code) { submitted = code; });
    ASSERT_TRUE(mainThread().runUntil([&] { return submitted.has_value(); }));
    EXPECT_EQ(*submitted, 0);
    auto seen = server.waitForRequests(2);
    ASSERT_EQ(seen.size(), 2u);
    // The test gave the id to no one: it can only have come from the registration reply.
    EXPECT_NE(seen[1].body.find("\"player_id\":77"), std::string::npos);
}

TEST_F(GameNetHelperWireTest, TimeOutDuringRegistrationReportsNoAnswer) {
    server.setReply({200, "", 0, true});
    std::optional<int> code;
    helper.RegPlayer("Robin", [&](int c, int) { code = c; });
    // Waits until the request is really under way, so the time-out strikes a request that is being
    // held and not one yet to be sent.
    server.waitForRequests(1);
    // Passes the whole time limit at once instead of waiting for it. The callback comes during
    // this call, which is why the queue isn't run before the check.
    ZvNetwork::checkTimeOutList(GameNetHelper::REQUEST_TIMEOUT);
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, GameNetHelper::RESULT_NO_ANSWER);
}

// A leaderboard server that sends what it likes. Every reply ends in a callback, with at most
// the page's rows and names as the game allows them; a body past the cap is cut off and
// reported like an unreachable service.
TEST_F(GameNetHelperWireTest, AHostileServerIsCutOffOrReadWithinTheLimits) {
    const std::string row =
        R"({"rank_no":1,"score":2,"player_id":3,"player_name":"Ann","player_level":4})";
    std::string thousandsOfRows;
    for (int i = 0; i < 3000; ++i) {
        thousandsOfRows += (i ? "," : "") + row;
    }
    // Left open inside the rows array; a case adds its rows and then "]}}" to close the array, the
    // data and the reply.
    const std::string page = R"({"err_code":0,"data":{"total_num":3000,"score_items":[)";
    struct Case {
        const char* name;
        FakeReply reply;
        int code;
        size_t rows;
    };
    const Case cases[] = {
        {"deep nesting", {200, page + std::string(100000, '[') + "]}}"}, 105, 0},
        {"deep nesting closed",
         {200, page + std::string(100000, '[') + std::string(100000, ']') + "]}}"},
         0,
         1},
        {"body past the cap",
         {200, page + row + "]," + R"("pad":")" + std::string(1 << 20, 'x') + "\"}}"},
         GameNetHelper::RESULT_NO_ANSWER,
         0},
        {"endless body", {200, "[", 0, false, true}, GameNetHelper::RESULT_NO_ANSWER, 0},
        {"thousands of rows", {200, page + thousandsOfRows + "]}}"}, 0, 30},
        {"a 200 KB name",
         {200, page + R"({"player_name":")" + std::string(200000, 'n') + "\"}]}}"},
         0,
         1},
        {"wrong types",
         {200, page + R"(1,"x",null,[],{"rank_no":"1","score":1.5,"player_id":true,)"
                      R"("player_name":{"a":1},"player_level":-1e300}]}})"},
         0,
         5},
        {"data not an object", {200, R"({"err_code":0,"data":[1,2,3]})"}, 0, 0},
    };
    for (const Case& c : cases) {
        FakeHttpServer hostile;
        helper.setServiceUrl(hostile.baseUrl() + "Game/");
        hostile.setReply(c.reply);
        std::optional<int> code;
        std::vector<RankListItem> rows;
        helper.QueryLeaderBoard(1, 0, 1, 30, [&](int result, const RankListInfo& info) {
            code = result;
            // Copied out so that the rows can be checked after the callback has returned.
            rows = *info.items;
        });
        ASSERT_TRUE(mainThread().runUntil([&] { return code.has_value(); })) << c.name;
        EXPECT_EQ(*code, c.code) << c.name;
        EXPECT_EQ(rows.size(), c.rows) << c.name;
        for (const RankListItem& item : rows) {
            EXPECT_LE(item.player_name.size(), ZvGameUtils::MAX_NAME_LENGTH) << c.name;
        }
        // The client hung up at the cap; the rest sits at most in the sockets' buffers.
        EXPECT_LT(hostile.endlessBytesSent(), ZvNetwork::MAX_REPLY_BYTES + (16u << 20)) << c.name;
    }
}

// What the callback was given. The numbers start at -1 so that a 0 from the callback can be told
// from a callback that did not come.
struct QueryOutcome {
    bool called = false;
    int code = -1;
    int yourRank = -1;
    int total = -1;
    std::vector<RankListItem> items;
};

// Feeds one reply text to the query handler and returns what the callback received. A
// `transferCode` of 0 stands for a transfer that worked. Helper and outcome are both local, so the
// callback must have run, or be dropped, before this returns.
QueryOutcome replyToQuery(int transferCode, const char* text) {
    mainThread();
    GameNetHelper helper(1, 0);
    helper.setServiceUrl(meadow::testing::NOWHERE_URL);
    QueryOutcome outcome;
    // The reply handler is reached without a request: the callback is stored by hand.
    helper.QueryLeaderBoard(1, 0, 1, 30, [&](int code, const RankListInfo& info) {
        outcome = {true, code, info.your_rank, info.total_num, *info.items};
    });
    // Cancelling drops the request but leaves the stored callback in place, so the handler below
    // can still call it.
    ZvNetwork::cancelRequestByTag(GameNetHelper::REQUEST_TAG);
    helper.onQueryLeaderBoardCallback(transferCode, text);
    lark::AutoreleasePool::getInstance().clear();
    return outcome;
}

// The table holds the rules for a reply. A failed or timed-out transfer becomes 103 and an
// unreadable text 105, while the service's own error code is passed on with the numbers at 0.
// Ranks are held between 0 and MAX_RANK, so -5 gives 0. Readable JSON that lacks the error code or
// the data doesn't reach the callback at all.
TEST(GameNetHelperReplies, QueryRepliesGiveCodesAndRows) {
    struct Case {
        const char* name;
        int transferCode;
        const char* text;
        bool called;
        int code, yourRank, total;
        size_t rows;
    };
    const Case cases[] = {
        {"rows", 0,
         R"({"err_code":0,"data":{"your_rank":5,"total_num":40,"score_items":[)"
         R"({"rank_no":1,"score":900,"player_id":3,"player_name":"Ann","player_level":9},)"
         R"({"rank_no":2}]}})",
         true, 0, 5, 40, 2},
        {"empty rows", 0, R"({"err_code":0,"data":{"your_rank":0,"total_num":3,"score_items":[]}})",
         true, 0, 0, 3, 0},
        {"no rows member", 0, R"({"err_code":0,"data":{"your_rank":2,"total_num":9}})", true, 0, 2,
         9, 0},
        {"rows not an array", 0, R"({"err_code":0,"data":{"score_items":{}}})", true, 0, 0, 0, 0},
        {"ranks beyond the largest kept", 0,
         R"({"err_code":0,"data":{"your_rank":2147483647,"total_num":2147483647}})", true, 0,
         RankListInfo::MAX_RANK, RankListInfo::MAX_RANK, 0},
        {"negative ranks", 0, R"({"err_code":0,"data":{"your_rank":-5,"total_num":-2147483648}})",
         true, 0, 0, 0, 0},
        {"service error", 0, R"({"err_code":7,"data":{"your_rank":2}})", true, 7, 0, 0, 0},
        {"transfer failed", 101, "", true, 103, 0, 0, 0},
        {"timed out", 103, "", true, 103, 0, 0, 0},
        {"not json", 0, "<html>", true, 105, 0, 0, 0},
        {"error code not a number", 0, R"({"err_code":"x","data":{}})", true, 105, 0, 0, 0},
        {"array", 0, "[1,2]", false, 0, 0, 0, 0},
        {"no data", 0, R"({"err_code":0})", false, 0, 0, 0, 0},
        {"no error code", 0, R"({"data":{}})", false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        QueryOutcome outcome = replyToQuery(c.transferCode, c.text);
        EXPECT_EQ(outcome.called, c.called) << c.name;
        // Without a call the outcome still holds its -1 values, which would not match the zeros in
        // the table.
        if (!c.called) {
            continue;
        }
        EXPECT_EQ(outcome.code, c.code) << c.name;
        EXPECT_EQ(outcome.yourRank, c.yourRank) << c.name;
        EXPECT_EQ(outcome.total, c.total) << c.name;
        EXPECT_EQ(outcome.items.size(), c.rows) << c.name;
    }
}

// A reader that calls itself per level would need a million nested calls here, both to parse the
// text and to free the result. The outermost bracket is the rows array itself, so all the other
// levels together are its one element.
TEST(GameNetHelperReplies, DeeplyNestedRepliesAreReadWithoutExhaustingTheStack) {
    const size_t depth = 1'000'000;
    const std::string closed = R"({"err_code":0,"data":{"score_items":)" + std::string(depth, '[') +
                               std::string(depth, ']') + "}}";
    QueryOutcome outcome = replyToQuery(0, closed.c_str());
    EXPECT_TRUE(outcome.called);
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(outcome.items.size(), 1u);  // the one row, an array, reads as an empty row

    const std::string unclosed = std::string(depth, '[');
    outcome = replyToQuery(0, unclosed.c_str());
    EXPECT_EQ(outcome.code, GameNetHelper::RESULT_BAD_REPLY);
}

// A member of the wrong type falls back to 0 or an empty string, and the row is kept. Dropping it
// would shift the rows after it.
TEST(GameNetHelperReplies, RowsAreReadLenientlyInArrayOrder) {
    QueryOutcome outcome = replyToQuery(
        0, R"({"err_code":0,"data":{"score_items":[)"
           R"({"rank_no":1,"score":900,"player_id":3,"player_name":"Ann","player_level":9},)"
           R"({"rank_no":2,"score":"lots","player_name":5}]}})");
    ASSERT_EQ(outcome.items.size(), 2u);
    const RankListItem& first = outcome.items[0];
    EXPECT_EQ(first.rank_no, 1);
    EXPECT_EQ(first.score, 900);
    EXPECT_EQ(first.player_id, 3);
    EXPECT_EQ(first.player_level, 9);
    EXPECT_EQ(first.player_name, "Ann");
    const RankListItem& second = outcome.items[1];
    EXPECT_EQ(second.rank_no, 2);
    EXPECT_EQ(second.score, 0);
    EXPECT_EQ(second.player_name, "");
}

TEST(GameNetHelperReplies, NamesWithControlCharactersAreShownWithoutThem) {
    // The service refuses such names, so a reply holding them is forged on the way.
    QueryOutcome outcome = replyToQuery(
        0, R"({"err_code":0,"data":{"score_items":[{"rank_no":1,"player_name":"A\nB\nC\nD"},)"
           R"({"rank_no":2,"player_name":"\u0007bell\u0085\r\n\n\n\n\n\n\n\n\nlonger name"}]}})");
    ASSERT_EQ(outcome.items.size(), 2u);
    EXPECT_EQ(outcome.items[0].player_name, "ABCD");
    // Control characters go first and the cut to eight comes after: "belllonger name" becomes
    // "belllong". Cutting first would leave only "bell", as the control characters would use up
    // the room.
    EXPECT_EQ(outcome.items[1].player_name, "belllong");
}

// Gives the same text to both handlers to show where they differ. A submission is content with an
// error code and a data object, while a registration also needs a player id: with empty data the
// submission reports 0 and the registration callback isn't called.
TEST(GameNetHelperReplies, RegistrationAndSubmitReplies) {
    struct Case {
        const char* text;
        bool regCalled;
        int regCode, regId;
        bool submitCalled;
        int submitCode;
    };
    const Case cases[] = {
        {R"({"err_code":0,"data":{"player_id":12}})", true, 0, 12, true, 0},
        {R"({"err_code":0,"data":{}})", false, 0, 0, true, 0},
        // 0 means "not registered" to the game, and no player has a negative id.
        {R"({"err_code":0,"data":{"player_id":0}})", true, 105, 0, true, 0},
        {R"({"err_code":0,"data":{"player_id":-3}})", true, 105, 0, true, 0},
        {R"({"err_code":4,"data":{}})", true, 4, 0, true, 4},
        {"{", true, 105, 0, true, 105},
        {R"({"err_code":0})", false, 0, 0, false, 0},
    };
    for (const Case& c : cases) {
        mainThread();
        // A new helper per case, so the player id starts at 0 and an id kept by an earlier case
        // can't hide a mistake.
        GameNetHelper helper(1, 0);
        helper.setServiceUrl(meadow::testing::NOWHERE_URL);
        std::optional<std::pair<int, int>> reg;
        std::optional<int> submit;
        helper.RegPlayer("x", [&](int code, int id) { reg = {code, id}; });
        helper.SubmitScore(1, 1, [&](int code) { submit = code; });
        // One cancel covers both requests because they carry the same tag; the two callbacks stay
        // stored for the handlers below.
        ZvNetwork::cancelRequestByTag(GameNetHelper::REQUEST_TAG);
        helper.onRegPlayerCallback(0, c.text);
        helper.onSubmitScoreCallback(0, c.text);
        lark::AutoreleasePool::getInstance().clear();

        // The id is kept only when the registration reported 0: the first case leaves 12, and the
        // ids 0 and -3, the service error and the broken text leave it at 0.
        EXPECT_EQ(helper.getPlayerId(), reg && reg->first == 0 ? reg->second : 0) << c.text;
        ASSERT_EQ(reg.has_value(), c.regCalled) << c.text;
        if (reg) {
            EXPECT_EQ(*reg, std::make_pair(c.regCode, c.regId)) << c.text;
        }
        ASSERT_EQ(submit.has_value(), c.submitCalled) << c.text;
        if (submit) {
            EXPECT_EQ(*submit, c.submitCode) << c.text;
        }
    }
}

}  // namespace
