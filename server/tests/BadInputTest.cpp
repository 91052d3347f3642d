// Every kind of bad request, sent through the game's request manager to the real service:
// each gets its documented error code and leaves the store as it was.
#include <gtest/gtest.h>

#include <memory>

#include "server/tests/GameClient.h"
#include "server/tests/ServerHarness.h"

namespace {

// One row of the table that the test below turns into a request. Each row has a single flaw, so
// the code it expects can only come from the check for that flaw; a second flaw would make the
// result depend on the order of the service's checks.
struct BadCase {
    const char* what;
    std::string operation;
    std::string body;        // "$ID" stands for a registered player's id
    int transportCode;       // what the request manager reports (0: the service answered)
    int errCode;             // the reply's err_code when it answered
    // Also takes "-", which leaves the checksum parameter out of the URL; anything else is sent as
    // it stands, right or wrong.
    std::string checksum{};  // empty: the right one
};

std::vector<BadCase> badCases() {
    // 4000 bytes of brackets: deep enough to test the parser, yet still answered with 1002. The
    // oversized body at the end of the table, a little over 5000 bytes, must get no answer, so a
    // body cap moved below 4000 would break this row.
    const std::string nested = std::string(2000, '[') + std::string(2000, ']');
    return {
        {"wrong checksum", "RegPlayer", R"({"app_id":1,"player_name":"A","platform_code":1})", 0,
         1001, "0000000000000000"},
        {"no checksum", "RegPlayer", R"({"app_id":1,"player_name":"A","platform_code":1})", 0, 1001,
         "-"},
        {"checksum of another body", "RegPlayer",
         R"({"app_id":1,"player_name":"A","platform_code":1})", 0, 1001, "B5F6183919223218"},
        {"cut-off JSON", "RegPlayer", R"({"app_id":1,"player_name":"A")", 0, 1002},
        {"an array", "RegPlayer", "[1,2,3]", 0, 1002},
        {"deep nesting", "QueryScore", nested, 0, 1002},
        {"trailing text", "RegPlayer", R"({"app_id":1,"player_name":"A","platform_code":1} x)", 0,
         1002},
        {"invalid UTF-8", "RegPlayer",
         "{\"app_id\":1,\"player_name\":\"A\xff\",\"platform_code\":1}", 0, 1002},
        {"empty body", "SubmitScore", "", 0, 1002},
        {"id as text", "RegPlayer", R"({"app_id":"1","player_name":"A","platform_code":1})", 0,
         1003},
        {"name as number", "RegPlayer", R"({"app_id":1,"player_name":7,"platform_code":1})", 0,
         1003},
        {"member missing", "SubmitScore",
         R"({"lb_id":1,"player_id":$ID,"player_name":"A","score":5})", 0, 1003},
        {"fractional score", "SubmitScore",
         R"({"lb_id":1,"player_id":$ID,"player_name":"A","score":1.5,"player_level":1})", 0, 1003},
        {"score past 32 bits", "SubmitScore",
         R"({"lb_id":1,"player_id":$ID,"player_name":"A","score":2147483648,"player_level":1})", 0,
         1003},
        {"unknown player submits", "SubmitScore",
         R"({"lb_id":1,"player_id":987654,"player_name":"A","score":5,"player_level":1})", 0, 1004},
        {"player id 0", "SubmitScore",
         R"({"lb_id":1,"player_id":0,"player_name":"A","score":5,"player_level":1})", 0, 1004},
        {"unknown player queries", "QueryScore",
         R"({"lb_id":1,"lb_type":0,"player_id":987654,"start_rank":1,"end_rank":30})", 0, 1004},
        {"board 3", "SubmitScore",
         R"({"lb_id":3,"player_id":$ID,"player_name":"A","score":5,"player_level":1})", 0, 1005},
        {"board 0 queried", "QueryScore",
         R"({"lb_id":0,"lb_type":0,"player_id":$ID,"start_rank":1,"end_rank":30})", 0, 1005},
        {"period 2", "QueryScore",
         R"({"lb_id":1,"lb_type":2,"player_id":$ID,"start_rank":1,"end_rank":30})", 0, 1006},
        {"start after end", "QueryScore",
         R"({"lb_id":1,"lb_type":0,"player_id":$ID,"start_rank":31,"end_rank":30})", 0, 1007},
        {"start 0", "QueryScore",
         R"({"lb_id":1,"lb_type":0,"player_id":$ID,"start_rank":0,"end_rank":30})", 0, 1007},
        {"empty name", "RegPlayer", R"({"app_id":1,"player_name":"","platform_code":1})", 0, 1008},
        {"65-byte name", "RegPlayer",
         R"({"app_id":1,"player_name":")" + std::string(65, 'n') + R"(","platform_code":1})", 0,
         1008},
        {"22 CJK characters (66 bytes)", "RegPlayer",
         R"({"app_id":1,"player_name":")" +
             [] {
                 std::string s;
                 // Each character takes three bytes in UTF-8, so 22 of them make 66 bytes. A limit
                 // that counted characters would let this name through.
                 for (int i = 0; i < 22; ++i)
                     s += "弓";
                 return s;
             }() +
             R"(","platform_code":1})",
         0, 1008},
        {"line break in name", "SubmitScore",
         R"({"lb_id":1,"player_id":$ID,"player_name":"A\nB","score":5,"player_level":1})", 0, 1008},
        {"zero byte in name", "RegPlayer",
         R"({"app_id":1,"player_name":"A\u0000","platform_code":1})", 0, 1008},
        {"DEL in name", "RegPlayer", R"({"app_id":1,"player_name":"A\u007f","platform_code":1})", 0,
         1008},
        {"C1 control in name", "RegPlayer",
         R"({"app_id":1,"player_name":"A\u0085","platform_code":1})", 0, 1008},
        {"lone surrogate in name", "RegPlayer",
         R"({"app_id":1,"player_name":"A\udc00","platform_code":1})", 0, 1008},
        {"lone surrogate in a submitted name", "SubmitScore",
         R"({"lb_id":1,"player_id":$ID,"player_name":"\udfffB","score":5,"player_level":1})", 0,
         1008},
        {"zero byte, then more", "RegPlayer",
         R"({"app_id":1,"player_name":"A","platform_code":1})" + std::string(1, '\0') + "{}", 0,
         1002},
        {"negative score", "SubmitScore",
         R"({"lb_id":1,"player_id":$ID,"player_name":"A","score":-5,"player_level":1})", 0, 1009},
        {"negative level", "SubmitScore",
         R"({"lb_id":2,"player_id":$ID,"player_name":"A","score":5,"player_level":-1})", 0, 1009},
        // Refused by HTTP itself: the game sees no answer.
        {"unknown operation", "DropTables", R"({"app_id":1})", 101, 0},
        {"body over the cap", "RegPlayer",
         R"({"app_id":1,"player_name":"A","platform_code":1,"pad":")" + std::string(5000, 'p') +
             R"("})",
         101, 0},
    };
}

// Fills in the first "$ID" only, which is enough because no row has two; 3 is the length of the
// placeholder. With id 7, "player_id":$ID becomes "player_id":7, a JSON number without quotes. A
// body without the placeholder comes back unchanged.
std::string withId(std::string body, int id) {
    size_t at = body.find("$ID");
    return at == std::string::npos ? body : body.replace(at, 3, std::to_string(id));
}

class BadInputTest : public ::testing::TestWithParam<Backend> {
  protected:
    // Runs after a failed or skipped test too, so the next one does not depend on how this one
    // ended.
    void TearDown() override { forgetPendingRequests(); }
};

TEST_P(BadInputTest, EachIsRefusedWithItsCodeAndStoresNothing) {
    ServerHarness server(GetParam());
    // Asked before ok(), so a backend that gives a reason to skip is reported as skipped and not
    // as a failure.
    if (!server.skipReason().empty()) {
        GTEST_SKIP() << server.skipReason();
    }
    ASSERT_TRUE(server.ok()) << server.error();
    GameClient client(server.baseUrl());
    const int me = client.registerPlayer("Me");
    // Both submissions must be accepted, so that the snapshot below has entries a bad request
    // could spoil.
    ASSERT_EQ(client.submit(me, "Me", 1, 1, 100), 0);
    ASSERT_EQ(client.submit(me, "Me", 1, 2, 100), 0);
    // Lists what a player can see of the store as lines of text: each board in each period, with
    // rank, name, score and level per row. A first place of "Me" on board 1, period 0 starts with
    // "1/0 1 Me".
    auto boards = [&] {
        std::vector<std::string> seen;
        for (int board : {1, 2}) {
            for (int period : {0, 1}) {
                QueryResult r = client.query(me, board, period, 1, 100);
                for (const RankListItem& item : r.items) {
                    seen.push_back(std::to_string(board) + "/" + std::to_string(period) + " " +
                                   std::to_string(item.rank_no) + " " + item.player_name + " " +
                                   std::to_string(item.score) + " " +
                                   std::to_string(item.player_level));
                }
                // Added for an empty list as well, so each of the four lists leaves at least one
                // line and a changed total shows even when the rows are the same.
                seen.push_back("total " + std::to_string(r.total));
            }
        }
        return seen;
    };
    // Taken once, before the first bad request, and compared after the last. A difference
    // therefore says that some row changed the store, not which one.
    const std::vector<std::string> before = boards();

    for (const BadCase& c : badCases()) {
        SCOPED_TRACE(c.what);
        std::string body = withId(c.body, me);
        // Computed after the id is filled in, because the checksum covers the bytes really sent.
        // Passing the size matters for the row with a zero byte, where a C string would end early.
        std::string checksum =
            c.checksum.empty() ? calcChecksum(body.data(), int(body.size())) : c.checksum;
        std::string url =
            server.baseUrl() + c.operation + (checksum == "-" ? "" : "?checksum=" + checksum);
        auto [code, text] = GameClient::post(url, body);
        // A mismatch here ends the whole test, while a wrong reply text below is only noted and
        // the remaining rows still run.
        ASSERT_EQ(code, c.transportCode) << text;
        if (code == 0) {
            // Compares the whole reply, so extra data beside the code fails too: 1002 must give
            // exactly {"err_code":1002,"data":{}}. Rows refused by HTTP have no reply to compare.
            EXPECT_EQ(text, R"({"err_code":)" + std::to_string(c.errCode) + R"(,"data":{}})");
        }
    }
    EXPECT_EQ(boards(), before);
    // No registration got through: the next player is the second ever.
    EXPECT_EQ(client.registerPlayer("Next"), me + 1);
}

// A TEST_P runs only through an instantiation such as this one, here once for each backend.
INSTANTIATE_TEST_SUITE_P(Backends, BadInputTest,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres), backendTestName);

}  // namespace
