// A one-thread HTTP server on 127.0.0.1 for tests: records every request and answers with the
// reply the test programmed, so the network code is tested without the network.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace meadow::testing {

struct RecordedRequest {
    std::string method;
    std::string target;                          // path and query
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
};

struct FakeReply {
    int status = 200;
    std::string body;
    int delayMs = 0;       // wait before answering
    bool hang = false;     // never answer (until the server stops)
    bool endless = false;  // send the body over and over, without a length, until the client
                           // hangs up
    std::string raw = {};  // when set, sent as it is instead (status line, headers and body),
                           // then the connection is closed
};

class FakeHttpServer {
  public:
    FakeHttpServer();
    ~FakeHttpServer();

    /// Base address, e.g. "http://127.0.0.1:41234/".
    std::string baseUrl() const;
    /// The reply given to every following request.
    void setReply(const FakeReply& reply);
    /// Replies chosen per request (the reply set above is then ignored).
    void setResponder(std::function<FakeReply(const RecordedRequest&)> responder);
    /// Blocks until `count` requests have arrived or 30 s passed (a loaded 2-core machine may
    /// take seconds to get a client thread going); returns them.
    std::vector<RecordedRequest> waitForRequests(size_t count);
    /// Forgets the requests recorded so far.
    void clearRequests();
    /// Bytes of endless bodies the clients took before hanging up.
    size_t endlessBytesSent() const { return endlessBytes_; }

  private:
    void serve();
    void handle(int connection);
    void sendEndlessly(int connection, const FakeReply& reply);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<size_t> endlessBytes_{0};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<RecordedRequest> requests_;
    FakeReply reply_;
    std::function<FakeReply(const RecordedRequest&)> responder_;
};

}  // namespace meadow::testing
