// The HTTP front end's guards: the per-address rate limit and the time-out that keeps a silent
// client from holding a worker.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "server/RateLimiter.h"
#include "server/tests/GameClient.h"
#include "server/tests/ServerHarness.h"

namespace {

using namespace std::chrono_literals;

TEST(RateLimiter, AllowsBurstsThenTheSteadyRatePerAddress) {
    RateLimiter limiter(50, 100);
    auto t0 = RateLimiter::Clock::time_point{} + 1h;
    int allowed = 0;
    for (int i = 0; i < 150; ++i) {
        allowed += limiter.allow("10.0.0.1", t0);
    }
    EXPECT_EQ(allowed, 100);                     // the burst
    EXPECT_TRUE(limiter.allow("10.0.0.2", t0));  // other addresses have their own bucket
    EXPECT_FALSE(limiter.allow("10.0.0.1", t0 + 10ms));
    EXPECT_TRUE(limiter.allow("10.0.0.1", t0 + 20ms));  // one token per 20 ms at 50/s
    EXPECT_FALSE(limiter.allow("10.0.0.1", t0 + 20ms));
    int afterASecond = 0;
    for (int i = 0; i < 150; ++i) {
        afterASecond += limiter.allow("10.0.0.1", t0 + 1020ms);
    }
    EXPECT_EQ(afterASecond, 50);
    RateLimiter unlimited(0, 1);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_TRUE(unlimited.allow("10.0.0.1", t0));
    }
}

class FrontEndTest : public ::testing::Test {
  protected:
    void TearDown() override { forgetPendingRequests(); }
};

TEST_F(FrontEndTest, AnAddressOverItsLimitIsTurnedAway) {
    HttpSettings settings = ServerHarness::quietSettings();
    settings.rate = 0.001;  // nothing refills while the test runs
    settings.burst = 2;
    ServerHarness server(Backend::Sqlite, settings);
    ASSERT_TRUE(server.ok()) << server.error();
    GameClient client(server.baseUrl());
    int code = -1;
    EXPECT_GT(client.registerPlayer("A", &code), 0);
    EXPECT_GT(client.registerPlayer("B", &code), 0);
    EXPECT_EQ(client.registerPlayer("C", &code), 0);
    EXPECT_EQ(code, GameNetHelper::RESULT_NO_ANSWER);  // HTTP 429: the game sees no answer
}

TEST_F(FrontEndTest, ASecondServiceOnABusyPortIsRefusedAndAStoppedOnesPortIsFreeAtOnce) {
    HttpSettings settings = ServerHarness::quietSettings();
    int port = 0;
    {
        ServerHarness first(Backend::Sqlite, settings);
        ASSERT_TRUE(first.ok()) << first.error();
        port = first.port();
        GameClient client(first.baseUrl());
        ASSERT_GT(client.registerPlayer("First", nullptr), 0);

        settings.port = port;
        ServerHarness second(Backend::Sqlite, settings);
        EXPECT_FALSE(second.ok()) << "two services would share the port and split the players";
        EXPECT_NE(second.error().find("cannot listen on 127.0.0.1:" + std::to_string(port)),
                  std::string::npos)
            << second.error();
    }
    ServerHarness restarted(Backend::Sqlite, settings);
    EXPECT_TRUE(restarted.ok()) << restarted.error();
}

TEST_F(FrontEndTest, ASilentClientDoesNotHoldTheOnlyWorker) {
    HttpSettings settings = ServerHarness::quietSettings();
    settings.threads = 1;
    settings.timeoutSeconds = 1;
    settings.keepAliveSeconds = 1;
    ServerHarness server(Backend::Sqlite, settings);
    ASSERT_TRUE(server.ok()) << server.error();

    // Half a request, then silence: without a read time-out this would keep the worker.
    int silent = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(server.port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const char partial[] = "POST /Game/RegPlayer HTTP/1.1\r\nHost: x\r\nContent-Length: 50\r\n";
    ASSERT_GT(write(silent, partial, sizeof partial - 1), 0);

    GameClient client(server.baseUrl());
    int code = -1;
    EXPECT_GT(client.registerPlayer("Patient", &code), 0);
    EXPECT_EQ(code, 0);
    close(silent);
}

}  // namespace
