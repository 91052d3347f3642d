// The HTTP front end's guards: the per-address rate limit, the time-outs and size limits that
// keep a silent, slow or endless client from holding a worker, and the framing checks that keep
// one request from hiding another.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "protocol/LeaderboardWire.h"
#include "server/ConnectionLimiter.h"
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

// Buckets that refilled are swept a few per request, never the whole table at once; an address
// still short of tokens keeps its bucket, and no flood of addresses grows the table past its cap.
TEST(RateLimiter, ForgetsRefilledAddressesAFewPerRequestAndStaysUnderItsCap) {
    RateLimiter limiter(10, 20, 500);  // refilled completely 2 s after the last request
    auto t0 = RateLimiter::Clock::time_point{} + 1h;
    for (int i = 0; i < 300; ++i) {
        ASSERT_TRUE(limiter.allow("10.1." + std::to_string(i), t0));
    }
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(limiter.allow("busy", t0 + 50ms));
    }
    EXPECT_EQ(limiter.addressCount(), 301u);

    // By now each of the 300 has refilled; "busy" has 14.5 of its 20 tokens back.
    auto later = t0 + 1500ms;
    EXPECT_TRUE(limiter.allow("fresh", later));
    EXPECT_EQ(limiter.addressCount(), 300u) << "one request swept two, not the whole table";
    for (int i = 0; i < 200; ++i) {
        limiter.allow("fresh", later);
    }
    EXPECT_EQ(limiter.addressCount(), 2u) << "only the two addresses short of tokens";
    for (int i = 0; i < 14; ++i) {
        EXPECT_TRUE(limiter.allow("busy", later)) << i;
    }
    EXPECT_FALSE(limiter.allow("busy", later)) << "its limit held through the sweeps";

    for (int i = 0; i < 5000; ++i) {
        ASSERT_TRUE(limiter.allow("10.2." + std::to_string(i), later)) << "a new address";
        ASSERT_LE(limiter.addressCount(), 500u);
    }
}

class FrontEndTest : public ::testing::Test {
  protected:
    void TearDown() override { forgetPendingRequests(); }
    // One worker that waits a second for a request, and a second between requests.
    static HttpSettings oneImpatientWorker() {
        HttpSettings settings = ServerHarness::quietSettings();
        settings.threads = 1;
        settings.timeoutSeconds = 1;
        settings.keepAliveSeconds = 1;
        return settings;
    }
    // A plain connection to the service, for requests no HTTP client library would send.
    // `from` picks the loopback address the connection comes from (127.0.0.1 when 0), so a
    // test can be several clients.
    static int connectTo(int port, uint32_t from = 0) {
        int sock = socket(AF_INET, SOCK_STREAM, 0);
        if (from != 0) {
            sockaddr_in source{};
            source.sin_family = AF_INET;
            source.sin_addr.s_addr = htonl(from);
            EXPECT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&source), sizeof source), 0);
        }
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        return sock;
    }
    // Sends `request` and reads what comes back until the service closes or has sent the
    // header and `Content-Length` bytes; a reply that is not there in 20 s counts as none.
    static std::string exchange(int port, const std::string& request, uint32_t from = 0) {
        int sock = connectTo(port, from);
        timeval patience{20, 0};
        setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        EXPECT_EQ(write(sock, request.data(), request.size()), ssize_t(request.size()));
        std::string reply;
        char chunk[1024];
        for (;;) {
            size_t end = reply.find("\r\n\r\n");
            size_t length = reply.find("Content-Length: ");
            if (end != std::string::npos && length != std::string::npos &&
                reply.size() >= end + 4 + std::stoul(reply.substr(length + 16))) {
                break;
            }
            ssize_t n = read(sock, chunk, sizeof chunk);
            if (n <= 0) {
                break;
            }
            reply.append(chunk, size_t(n));
        }
        close(sock);
        return reply;
    }
    // Sends `request` and reads until the service ends the connection (`ended`) or 20 s pass
    // without a byte (`ended` false).
    static std::string exchangeToTheEnd(int port, const std::string& request, bool& ended) {
        int sock = connectTo(port);
        timeval patience{20, 0};
        setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        send(sock, request.data(), request.size(), MSG_NOSIGNAL);
        std::string reply;
        char chunk[1024];
        ssize_t n;
        while ((n = read(sock, chunk, sizeof chunk)) > 0) {
            reply.append(chunk, size_t(n));
        }
        // A reset (the service closed with the rest of the request unread) ends it too.
        ended = n == 0 || errno == ECONNRESET;
        close(sock);
        return reply;
    }
    // The request line and Host header of a registration with `body`, its checksum right.
    static std::string registrationStart(const std::string& body) {
        return "POST /Game/RegPlayer?checksum=" +
               leaderboard_wire::checksum(MEADOW_LEADERBOARD_PREFIX, body.data(), body.size()) +
               " HTTP/1.1\r\nHost: x\r\n";
    }
    static size_t countOf(const std::string& text, const std::string& part) {
        size_t count = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
            ++count;
        }
        return count;
    }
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
    ServerHarness server(Backend::Sqlite, oneImpatientWorker());
    ASSERT_TRUE(server.ok()) << server.error();

    // Half a request, then silence: without a read time-out this would keep the worker.
    int silent = connectTo(server.port());
    const char partial[] = "POST /Game/RegPlayer HTTP/1.1\r\nHost: x\r\nContent-Length: 50\r\n";
    ASSERT_GT(write(silent, partial, sizeof partial - 1), 0);

    GameClient client(server.baseUrl());
    int code = -1;
    EXPECT_GT(client.registerPlayer("Patient", &code), 0);
    EXPECT_EQ(code, 0);
    close(silent);
}

// A client that sends its request a line at a time, each well within the time-out, must not
// keep the worker past the time-out for the whole request.
TEST_F(FrontEndTest, AClientDrippingItsRequestDoesNotHoldTheOnlyWorker) {
    ServerHarness server(Backend::Sqlite, oneImpatientWorker());
    ASSERT_TRUE(server.ok()) << server.error();

    int dripping = connectTo(server.port());
    std::atomic<bool> cutOff{false};
    std::thread drip([&] {
        const std::string start = "POST /Game/RegPlayer HTTP/1.1\r\nHost: x\r\n";
        send(dripping, start.data(), start.size(), MSG_NOSIGNAL);
        // 30 s at most: past the 20 s the patient client waits.
        for (int line = 0; line < 150; ++line) {
            std::this_thread::sleep_for(200ms);
            char byte;
            if (send(dripping, "X-Drip: 1\r\n", 11, MSG_NOSIGNAL) < 0 ||
                recv(dripping, &byte, 1, MSG_DONTWAIT) == 0) {
                cutOff = true;
                return;
            }
        }
    });
    GameClient client(server.baseUrl());
    int code = -1;
    EXPECT_GT(client.registerPlayer("Patient", &code), 0);
    EXPECT_EQ(code, 0);
    drip.join();
    EXPECT_TRUE(cutOff) << "the service never closed the dripping connection";
    close(dripping);
}

// A POST that gives no length has no body: it is answered as an empty body at once, not read
// until the time-out (a minute here, well past the 20 s the exchange waits).
TEST_F(FrontEndTest, APostWithoutABodyIsAnsweredAtOnceAsAnEmptyOne) {
    HttpSettings settings = ServerHarness::quietSettings();
    settings.threads = 1;
    settings.timeoutSeconds = 60;
    ServerHarness server(Backend::Sqlite, settings);
    ASSERT_TRUE(server.ok()) << server.error();
    const std::string checksum = leaderboard_wire::checksum(MEADOW_LEADERBOARD_PREFIX, "", 0);
    struct Case {
        const char* what;
        std::string request;
        const char* answer;
    };
    const Case cases[] = {
        {"no length", "POST /Game/RegPlayer?checksum=" + checksum + " HTTP/1.1\r\nHost: x\r\n\r\n",
         R"({"err_code":1002)"},
        {"length 0",
         "POST /Game/RegPlayer?checksum=" + checksum +
             " HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n",
         R"({"err_code":1002)"},
        {"no checksum", "POST /Game/QueryScore HTTP/1.1\r\nHost: x\r\n\r\n", R"({"err_code":1001)"},
        {"HTTP/1.0", "POST /Game/SubmitScore HTTP/1.0\r\n\r\n", R"({"err_code":1001)"},
        {"unknown operation", "POST /Game/Nothing HTTP/1.1\r\nHost: x\r\n\r\n", "404 Not Found"},
        {"outside the base path", "POST /Other HTTP/1.1\r\nHost: x\r\n\r\n", "404 Not Found"},
    };
    for (const Case& c : cases) {
        const std::string reply = exchange(server.port(), c.request);
        EXPECT_NE(reply.find(c.answer), std::string::npos) << c.what << ":\n" << reply;
    }
}

TEST_F(FrontEndTest, AnOperationAskedForWithAnotherMethodNamesTheOneItTakes) {
    ServerHarness server(Backend::Sqlite);
    ASSERT_TRUE(server.ok()) << server.error();
    httplib::Client client("127.0.0.1", server.port());
    for (const char* operation : {"RegPlayer", "SubmitScore", "QueryScore"}) {
        const std::string path = std::string("/Game/") + operation;
        const std::function<httplib::Result()> requests[] = {
            [&] { return client.Get(path.c_str()); }, [&] { return client.Head(path.c_str()); },
            [&] { return client.Put(path.c_str(), "{}", "application/json"); },
            [&] { return client.Delete(path.c_str()); },
            [&] { return client.Options(path.c_str()); }};
        for (const auto& send : requests) {
            httplib::Result result = send();
            ASSERT_TRUE(result) << path;
            EXPECT_EQ(result->status, 405) << path;
            EXPECT_EQ(result->get_header_value("Allow"), "POST") << path;
        }
    }
    auto unknown = client.Get("/Game/Nothing");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 404) << "no such operation, whatever the method";
    auto health = client.Get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
}

// Requests a proxy in front and this service could see ending in different places, or that
// the library would read without the body cap, are refused, and their connection closed at
// once: what follows them on it (here a health check) is never read as a request of its own.
// Time-outs of a minute keep the service from ending any of them by running out of time.
TEST_F(FrontEndTest, ARequestWhoseEndIsInDoubtIsRefusedAndItsConnectionClosed) {
    HttpSettings settings = ServerHarness::quietSettings();
    settings.timeoutSeconds = 60;
    settings.keepAliveSeconds = 60;
    ServerHarness server(Backend::Sqlite, settings);
    ASSERT_TRUE(server.ok()) << server.error();
    const std::string body = R"({"app_id":1,"player_name":"Smuggler","platform_code":1})";
    const std::string start = registrationStart(body);
    const std::string length = "Content-Length: " + std::to_string(body.size()) + "\r\n";
    const std::string chunked = "Transfer-Encoding: chunked\r\n";
    char chunkSize[16];
    std::snprintf(chunkSize, sizeof chunkSize, "%zx\r\n", body.size());
    const std::string asChunks = chunkSize + body + "\r\n0\r\n\r\n";
    const std::string size = std::to_string(body.size());
    std::string endlessHeaders = start;
    while (endlessHeaders.size() < 64 * 1024) {
        endlessHeaders += "X-Padding: " + std::string(100, 'a') + "\r\n";
    }
    struct Case {
        const char* what;
        std::string request;
        const char* status;
    };
    const Case cases[] = {
        {"two lengths", start + "Content-Length: 3\r\n" + length + "\r\n" + body, "400"},
        {"a list of lengths", start + "Content-Length: " + size + ", " + size + "\r\n\r\n" + body,
         "400"},
        {"a signed length", start + "Content-Length: +" + size + "\r\n\r\n" + body, "400"},
        {"a length and chunks", start + length + chunked + "\r\n" + asChunks, "400"},
        {"chunks", start + chunked + "\r\n" + asChunks, "411"},
        {"another coding", start + "Transfer-Encoding: gzip, chunked\r\n\r\n" + asChunks, "411"},
        {"a space before the colon",
         start + length + "Transfer-Encoding : chunked\r\n\r\n" + asChunks, "400"},
        {"a length past the cap, its body never sent", start + "Content-Length: 99999\r\n\r\n",
         "413"},
        {"headers without end", endlessHeaders, "400"},
        {"no request line", "BREW\r\n\r\n", "400"},
    };
    const std::string healthCheck = "GET /health HTTP/1.1\r\nHost: x\r\n\r\n";
    for (const Case& c : cases) {
        bool ended = false;
        const std::string reply = exchangeToTheEnd(server.port(), c.request + healthCheck, ended);
        EXPECT_TRUE(ended) << c.what << ": the service kept reading";
        EXPECT_EQ(reply.rfind(std::string("HTTP/1.1 ") + c.status, 0), 0u) << c.what << ":\n"
                                                                           << reply;
        EXPECT_EQ(countOf(reply, "HTTP/1.1 "), 1u) << c.what << ":\n" << reply;
    }
    // None of them registered anyone.
    GameClient client(server.baseUrl());
    EXPECT_EQ(client.registerPlayer("After", nullptr), 1);
}

// A request turned away by the rate limit leaves its body unread: the connection closes, or
// the body would be read as the next request (and could be one).
TEST_F(FrontEndTest, ARequestOverTheRateLimitEndsItsConnection) {
    HttpSettings settings = ServerHarness::quietSettings();
    settings.rate = 0.001;
    settings.burst = 1;
    settings.keepAliveSeconds = 60;
    ServerHarness server(Backend::Sqlite, settings);
    ASSERT_TRUE(server.ok()) << server.error();
    const std::string body = R"({"app_id":1,"player_name":"Eager","platform_code":1})";
    const std::string request = registrationStart(body) +
                                "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
                                body;
    bool ended = false;
    const std::string reply = exchangeToTheEnd(server.port(), request + request + request, ended);
    EXPECT_TRUE(ended);
    EXPECT_EQ(countOf(reply, "HTTP/1.1 "), 2u) << reply;
    EXPECT_EQ(countOf(reply, "HTTP/1.1 200 "), 1u) << reply;
    EXPECT_EQ(countOf(reply, "HTTP/1.1 429 "), 1u) << reply;
    EXPECT_EQ(countOf(reply, "400"), 0u) << "a body was read as a request:\n" << reply;
}

// Connections that send nothing hold a worker each until the keep-alive time (a minute here):
// one address opening more than the workers kept everyone else waiting. Past its share an
// address's connections are closed at once, and a player from another address is answered.
TEST_F(FrontEndTest, IdleConnectionsOfOneAddressDoNotHoldEveryWorker) {
    HttpSettings settings = ServerHarness::quietSettings();
    settings.threads = 4;
    settings.connectionsPerAddress = 2;
    settings.keepAliveSeconds = 60;
    ServerHarness server(Backend::Sqlite, settings);
    ASSERT_TRUE(server.ok()) << server.error();
    std::vector<int> idle;
    for (int i = 0; i < 12; ++i) {
        idle.push_back(connectTo(server.port()));
    }
    const std::string reply =
        exchange(server.port(), "GET /health HTTP/1.1\r\nHost: x\r\n\r\n", INADDR_LOOPBACK + 1);
    EXPECT_EQ(reply.rfind("HTTP/1.1 200 OK", 0), 0u) << "another address waited:\n" << reply;
    for (int sock : idle) {
        close(sock);
    }
}

TEST(ConnectionLimiter, AdmitsItsShareOfEachAddressAndTakesBackWhatCloses) {
    ConnectionLimiter limiter(2);
    auto first = std::make_unique<ConnectionLimiter::Entry>(limiter, "10.0.0.1");
    ConnectionLimiter::Entry second(limiter, "10.0.0.1");
    EXPECT_TRUE(first->admitted());
    EXPECT_TRUE(second.admitted());
    {
        ConnectionLimiter::Entry third(limiter, "10.0.0.1");
        EXPECT_FALSE(third.admitted());
        ConnectionLimiter::Entry elsewhere(limiter, "10.0.0.2");
        EXPECT_TRUE(elsewhere.admitted()) << "each address has its own share";
    }
    EXPECT_EQ(limiter.openCount("10.0.0.1"), 2u) << "a refused one took no place";
    EXPECT_EQ(limiter.openCount("10.0.0.2"), 0u);
    first.reset();
    EXPECT_TRUE(ConnectionLimiter::Entry(limiter, "10.0.0.1").admitted());
    ConnectionLimiter unlimited(0);
    std::vector<std::unique_ptr<ConnectionLimiter::Entry>> many;
    for (int i = 0; i < 100; ++i) {
        many.push_back(std::make_unique<ConnectionLimiter::Entry>(unlimited, "10.0.0.1"));
        EXPECT_TRUE(many.back()->admitted());
    }
}

}  // namespace
