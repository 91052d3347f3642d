// The service on HTTP: POST <base>/<Operation>?checksum=... to the leaderboard service, with
// time-outs, a body cap and a per-address rate limit; one log line per request.
#pragma once

#include <atomic>
#include <memory>
#include <regex>
#include <string>

#include "server/LeaderboardService.h"
#include "server/RateLimiter.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

struct HttpSettings {
    std::string host = "127.0.0.1";
    int port = 8765;  ///< 0: any free port (see HttpFrontEnd::port)
    std::string basePath = "/Game/";
    int threads = 64;          ///< workers; a connection holds one while it is open
    int timeoutSeconds = 5;    ///< longest a client may take to send one whole request,
                               ///< or to take each write of the reply
    int keepAliveSeconds = 2;  ///< how long an idle connection may keep its worker
    size_t bodyLimit = 4096;   ///< largest request body in bytes
    double rate = 50;          ///< requests per second per address; 0 = no limit
    double burst = 100;
    int connectionsPerAddress = 16;  ///< open at once per address; 0 = no limit
};

class HttpFrontEnd {
  public:
    HttpFrontEnd(LeaderboardService& service, const HttpSettings& settings);
    ~HttpFrontEnd();

    /// Takes the listening socket; false with `error` set when the address is unusable.
    bool bind(std::string& error);
    /// The port bound (useful after asking for port 0).
    int port() const { return port_; }
    /// Serves until stop(); returns after the requests under way have been answered.
    bool run();
    /// Callable from any thread.
    void stop();

  private:
    class Server;
    void route();
    /// Hands one operation to the service and writes its reply.
    void answer(const std::string& operation, const std::string& body,
                const httplib::Request& request, httplib::Response& response);

    LeaderboardService& service_;
    HttpSettings settings_;
    RateLimiter limiter_;
    std::unique_ptr<Server> server_;
    std::regex operationPath_;  ///< the base path and an operation name
    int port_ = 0;
    std::atomic<bool> running_{false};
    std::atomic<bool> stopRequested_{false};
};
