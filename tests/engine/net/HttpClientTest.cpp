/*
 * Runs the HTTP client against a local fake server and checks both what the response callback gets
 * and what the server received. Each result passes through a deliverer into a queue that the
 * waiting test thread runs, so callbacks arrive on that thread. A helper in the fixture sends one
 * request, waits for its callback and copies the response into a plain record. The last test does
 * without the fixture, because it has to destroy its client in the middle of a transfer.
 */
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "tests/net/FakeHttpServer.h"
#include "tests/net/MainThreadQueue.h"
#include "tests/support/TempFolder.h"

using lark::HttpClient;
using lark::HttpRequest;
using lark::HttpResponse;
using meadow::testing::FakeHttpServer;
using meadow::testing::FakeReply;
using meadow::testing::MainThreadQueue;

namespace {

// Starts out as a failure, so a request whose callback never came cannot pass for a success.
struct Outcome {
    bool succeed = false;
    long code = 0;
    std::string body;
    std::string error;
    std::thread::id thread;
};

class HttpClientTest : public ::testing::Test {
  protected:
    // Must be set before the first send, as this is how finished responses get to the queue that
    // sendAndWait runs.
    HttpClientTest() { client.setDeliverer(mainThread.deliverer()); }

    // Uses up the request: it is released here, so callers must not touch it afterwards.
    Outcome sendAndWait(HttpRequest* request) {
        // Empty until the callback has run, which tells "no answer yet" from an answer that
        // reports a failure.
        std::optional<Outcome> outcome;
        request->setResponseCallback([&](HttpClient*, HttpResponse* response) {
            outcome = Outcome{response->isSucceed(), response->getResponseCode(),
                              response->getResponseDataString(), response->getErrorBuffer(),
                              std::this_thread::get_id()};
        });
        client.send(request);
        // Gives up the creator's reference straight after sending; from here on the request lives
        // only by the reference the client holds.
        request->release();
        EXPECT_TRUE(mainThread.runUntil([&] { return outcome.has_value(); }));
        return outcome.value_or(Outcome{});
    }

    FakeHttpServer server;
    MainThreadQueue mainThread;
    // Declared last and so destroyed first, while the server and the queue it works with still
    // exist.
    HttpClient client;
};

TEST_F(HttpClientTest, GetDeliversTheBodyOnTheMainThread) {
    server.setReply({200, "hello", 0, false});
    HttpRequest* request = HttpRequest::create();
    request->setUrl(server.baseUrl() + "path?x=1");

    Outcome outcome = sendAndWait(request);

    EXPECT_TRUE(outcome.succeed);
    EXPECT_EQ(outcome.code, 200);
    EXPECT_EQ(outcome.body, "hello");
    EXPECT_EQ(outcome.thread, std::this_thread::get_id());
    auto seen = server.waitForRequests(1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "GET");
    // The query has to reach the server as part of the target.
    EXPECT_EQ(seen[0].target, "/path?x=1");
}

TEST_F(HttpClientTest, ABodyToAFileReplacesALinkLeftThereInsteadOfWritingThroughIt) {
    // Two separate folders, so that writing through the link would change a file outside the one
    // meant for the download.
    TempFolder folder, outside;
    outside.write("target", "keep");
    std::filesystem::create_symlink(outside.file("target"), folder.file("body.part"));
    server.setReply({200, "body", 0, false});
    HttpRequest* request = HttpRequest::create();
    request->setUrl(server.baseUrl());
    request->setResponseFile(folder.file("body.part"));

    EXPECT_TRUE(sendAndWait(request).succeed);
    EXPECT_EQ(outside.read("target"), "keep");
    EXPECT_FALSE(std::filesystem::is_symlink(folder.file("body.part")));
    EXPECT_EQ(folder.read("body.part"), "body");
}

TEST_F(HttpClientTest, PostSendsBodyBytesAndHeaderLines) {
    const char body[] = {'a', '\0', 'b'};  // a zero byte inside must not cut the body
    HttpRequest* request = HttpRequest::create();
    request->setRequestType(HttpRequest::Type::POST);
    request->setUrl(server.baseUrl() + "Op");
    // The length is given explicitly: the array has no terminator and sizeof is 3, where a string
    // length would stop at the zero byte and give 1.
    request->setRequestData(body, sizeof body);
    request->setHeaders({"Content-Type: application/json", "X-Extra: 7"});

    EXPECT_TRUE(sendAndWait(request).succeed);

    auto seen = server.waitForRequests(1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].body, std::string(body, sizeof body));
    // Looked up in lower case although sent with capitals; HTTP header names do not depend on
    // case.
    EXPECT_EQ(seen[0].headers["content-type"], "application/json");
    EXPECT_EQ(seen[0].headers["x-extra"], "7");
}

TEST_F(HttpClientTest, EmptyPostSendsZeroLength) {
    HttpRequest* request = HttpRequest::create();
    request->setRequestType(HttpRequest::Type::POST);
    request->setUrl(server.baseUrl() + "Op");

    EXPECT_TRUE(sendAndWait(request).succeed);

    auto seen = server.waitForRequests(1);
    ASSERT_EQ(seen.size(), 1u);
    // No data was set at all, yet the length must still be stated as 0.
    EXPECT_EQ(seen[0].headers["content-length"], "0");
    EXPECT_EQ(seen[0].body, "");
}

TEST_F(HttpClientTest, ServerErrorIsNoSuccessButKeepsStatusAndBody) {
    server.setReply({500, "broken", 0, false});
    HttpRequest* request = HttpRequest::create();
    request->setUrl(server.baseUrl());

    Outcome outcome = sendAndWait(request);

    // Success depends on the status as well as on the transfer, which itself went through: the
    // body is complete.
    EXPECT_FALSE(outcome.succeed);
    EXPECT_EQ(outcome.code, 500);
    EXPECT_EQ(outcome.body, "broken");
}

// Answers no real server gives: each is a failure (never a success with what came), and a
// redirect is not followed.
TEST_F(HttpClientTest, RedirectsAndBrokenAnswersAreNoSuccess) {
    // Points back at the same server, so a redirect that was followed would show up there as a
    // request of its own.
    const std::string elsewhere = server.baseUrl() + "elsewhere";
    // The cut-off bodies promise more than they hold: a length of 100 with 5 bytes sent, and a
    // chunk of hex 20, which is 32 bytes, with 13 sent. What did arrive must not count as an
    // answer.
    const struct {
        const char* name;
        std::string raw;
    } cases[] = {
        {"a redirect",
         "HTTP/1.1 302 Found\r\nLocation: " + elsewhere + "\r\nContent-Length: 2\r\n\r\n{}"},
        {"a permanent redirect",
         "HTTP/1.1 308 Moved\r\nLocation: " + elsewhere + "\r\nContent-Length: 0\r\n\r\n"},
        {"closed before the length given", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"err"},
        {"closed inside a chunk",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n20\r\n{\"err_code\":0"},
        {"closed before the headers end", "HTTP/1.1 200 OK\r\nContent-Le"},
        {"closed after the status line", "HTTP/1.1 200 OK\r\n"},
        {"closed inside the headers after a 100 Continue",
         "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 0\r\n"},
        {"no status line", "{\"err_code\":0,\"data\":{}}"},
        {"a status line that is none", "HELLO THERE\r\n\r\n{}"},
    };
    for (const auto& c : cases) {
        // Drops the request of the case before, so that the count below is for this case alone.
        server.clearRequests();
        server.setReply({200, "", 0, false, false, c.raw});
        HttpRequest* request = HttpRequest::create();
        request->setUrl(server.baseUrl() + "first");
        Outcome outcome = sendAndWait(request);
        EXPECT_FALSE(outcome.succeed) << c.name;
        auto seen = server.waitForRequests(1);
        // The callback has already run by now, so a second request made for a redirect would have
        // been recorded too.
        ASSERT_EQ(seen.size(), 1u) << c.name << ": the redirect was followed";
        EXPECT_EQ(seen[0].target, "/first") << c.name;
    }
}

TEST_F(HttpClientTest, UnreachableServerAndForeignSchemesFail) {
    // The file URL names something local that a transfer library may well be able to read, so the
    // empty body is checked as well as the failure.
    for (std::string url : {"http://127.0.0.1:1/", "file:///etc/hostname"}) {
        HttpRequest* request = HttpRequest::create();
        request->setUrl(url);
        Outcome outcome = sendAndWait(request);
        EXPECT_FALSE(outcome.succeed) << url;
        EXPECT_FALSE(outcome.error.empty()) << url;
        EXPECT_EQ(outcome.body, "") << url;
    }
}

TEST(HttpClientShutdown, DestroyingTheClientAbortsAHangingTransfer) {
    FakeHttpServer server;
    server.setReply({200, "", 0, true});
    auto started = std::chrono::steady_clock::now();
    {
        HttpClient client;
        // Drops every delivery: nothing here runs a queue, and no callback is expected.
        client.setDeliverer([](std::function<void()>) {});
        HttpRequest* request = HttpRequest::create();
        request->setUrl(server.baseUrl());
        client.send(request);
        request->release();
        // Waits until the server has the request, so that the client is destroyed during the
        // transfer and not before it began. The end of this block is what runs the destructor.
        server.waitForRequests(1);
    }
    // Generous, so that a loaded machine never fails it; an aborted transfer ends at once.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
}

}  // namespace
