#include "net/ZvNetwork.h"

#include <gtest/gtest.h>

#include "engine/net/HttpClient.h"
#include "tests/net/FakeHttpServer.h"
#include "tests/net/MainThreadQueue.h"

using meadow::testing::FakeHttpServer;
using meadow::testing::FakeReply;
using meadow::testing::mainThread;

namespace {

struct Call {
    int code;
    std::string text;
};

class ZvNetworkTest : public ::testing::Test {
  protected:
    void SetUp() override { mainThread(); }
    void TearDown() override {
        ZvNetwork::cancelRequestByTag(1);
        ZvNetwork::cancelRequestByTag(2);
        mainThread().runPending();
        lark::AutoreleasePool::getInstance().clear();
    }

    ZvNetwork::Callback recorder(std::vector<Call>& calls) {
        return [&calls](int code, const char* text) { calls.push_back({code, text}); };
    }
    // Lets every answer the server may still give arrive and be handled.
    void settle() {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
        mainThread().runUntil([&] { return std::chrono::steady_clock::now() >= until; });
    }

    FakeHttpServer server;
};

TEST_F(ZvNetworkTest, AnsweredRequestsReportCodeAndTextOnce) {
    struct Case {
        int status;
        int expectedCode;
        std::string expectedText;
    };
    for (const Case& c : {Case{200, 0, "{\"ok\":1}"}, Case{404, 101, ""}, Case{500, 101, ""}}) {
        server.setReply({c.status, "{\"ok\":1}", 0, false});
        std::vector<Call> calls;
        ZvNetwork::httpRequest(server.baseUrl().c_str(), recorder(calls), 1, 30.0f);
        EXPECT_EQ(ZvNetwork::pendingCount(), 1u);

        ASSERT_TRUE(mainThread().runUntil([&] { return !calls.empty(); })) << c.status;
        settle();

        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].code, c.expectedCode) << c.status;
        EXPECT_EQ(calls[0].text, c.expectedText) << c.status;
        EXPECT_EQ(ZvNetwork::pendingCount(), 0u);
    }
}

TEST_F(ZvNetworkTest, PostWithoutDataSendsEmptyBodyAndTheHeaders) {
    std::vector<Call> calls;
    ZvNetwork::httpRequestPOST(server.baseUrl().c_str(), "ignored", 0, recorder(calls),
                               {"Content-Type: application/json"}, 1, 30.0f);
    ASSERT_TRUE(mainThread().runUntil([&] { return !calls.empty(); }));

    auto seen = server.waitForRequests(1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].body, "");
    EXPECT_EQ(seen[0].headers["content-type"], "application/json");
}

TEST_F(ZvNetworkTest, TimeOutsAreReportedOnePerCallLaterRequestFirst) {
    server.setReply({200, "", 0, true});
    std::vector<int> order;
    ZvNetwork::httpRequest(
        server.baseUrl().c_str(),
        [&](int code, const char*) {
            EXPECT_EQ(code, 103);
            order.push_back(1);
        },
        1, 2.0f);
    ZvNetwork::httpRequest(
        server.baseUrl().c_str(),
        [&](int code, const char*) {
            EXPECT_EQ(code, 103);
            order.push_back(2);
        },
        1, 2.0f);

    ZvNetwork::checkTimeOutList(1.0f);
    EXPECT_TRUE(order.empty());
    ZvNetwork::checkTimeOutList(1.0f);
    EXPECT_EQ(order, std::vector<int>({2}));
    ZvNetwork::checkTimeOutList(1.0f);
    EXPECT_EQ(order, std::vector<int>({2, 1}));
    EXPECT_EQ(ZvNetwork::pendingCount(), 0u);
}

TEST_F(ZvNetworkTest, AnswerAfterTimeOutOrCancelIsDropped) {
    server.setReply({200, "late", 100, false});
    std::vector<Call> timedOut;
    std::vector<Call> cancelled;
    ZvNetwork::httpRequest(server.baseUrl().c_str(), recorder(timedOut), 1, 5.0f);
    ZvNetwork::httpRequest(server.baseUrl().c_str(), recorder(cancelled), 2, 5.0f);
    // Both sent before the game gives up on them (a request given up before its turn is not
    // sent at all), so their answers come late.
    server.waitForRequests(2);

    ZvNetwork::checkTimeOutList(3.0f);
    ZvNetwork::cancelRequestByTag(2);
    ZvNetwork::checkTimeOutList(3.0f);
    settle();

    ASSERT_EQ(timedOut.size(), 1u);
    EXPECT_EQ(timedOut[0].code, 103);
    EXPECT_TRUE(cancelled.empty());
    EXPECT_EQ(ZvNetwork::pendingCount(), 0u);
}

// A request the game gave up on gives its transfer up too. The client sends one request at a
// time, so a host that never answers held the worker for the client's whole time-out (a
// minute), and every request after it waited behind, failing in turn long after the game had
// stopped waiting: a hung service looked down for minutes after it came back.
TEST_F(ZvNetworkTest, ARequestGivenUpNoLongerHoldsTheOnesAfterIt) {
    server.setReply({200, "", 0, true});  // takes the request, never answers
    FakeHttpServer answering;
    answering.setReply({200, "fresh", 0, false});
    std::vector<Call> hung, timedOut, answered;
    ZvNetwork::httpRequest(server.baseUrl().c_str(), recorder(hung), 2, 30.0f);
    ZvNetwork::httpRequest(server.baseUrl().c_str(), recorder(timedOut), 1, 1.0f);
    ASSERT_EQ(server.waitForRequests(1).size(), 1u);  // the first is under way
    ZvNetwork::cancelRequestByTag(2);
    ZvNetwork::checkTimeOutList(1.0f);  // the second times out while it waits its turn
    ZvNetwork::httpRequest(answering.baseUrl().c_str(), recorder(answered), 1, 30.0f);

    ASSERT_TRUE(mainThread().runUntil([&] { return !answered.empty(); }));
    EXPECT_EQ(answered[0].text, "fresh");
    EXPECT_TRUE(hung.empty());
    ASSERT_EQ(timedOut.size(), 1u);
    EXPECT_EQ(timedOut[0].code, ZvNetwork::RESULT_TIMEOUT);
    EXPECT_EQ(server.waitForRequests(0).size(), 1u) << "the timed-out request was never sent";
}

TEST_F(ZvNetworkTest, RequestWithoutCallbackLeavesTheListNormally) {
    ZvNetwork::httpRequest(server.baseUrl().c_str(), nullptr, 1, 30.0f);
    EXPECT_TRUE(mainThread().runUntil([] { return ZvNetwork::pendingCount() == 0; }));
}

}  // namespace
