#include "server/HttpFrontEnd.h"

#include <httplib.h>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <regex>
#include <thread>

#include "protocol/LeaderboardWire.h"
#include "server/ConnectionLimiter.h"
#include "server/RequestStream.h"
#include "server/ServerLog.h"

namespace {

const char* const JSON_TYPE = "application/json";

// The library listens with a queue of 5 connections waiting to be accepted; a burst of new
// players would overflow it and their connections would wait a second for the retry.
constexpr int LISTEN_BACKLOG = 1024;

// Room for a request's line and headers besides its body. The game's requests carry a few
// hundred bytes of them; a proxy in front adds a few more.
constexpr size_t HEAD_ALLOWANCE = 32 * 1024;

// What one worker learns about the request it is answering, for the log line.
struct RequestTrace {
    std::chrono::steady_clock::time_point start;
    bool started = false;
    int errCode = -1;
};
thread_local RequestTrace trace;
// The address of the client whose connection this worker serves: a request the library
// refuses before reading its headers through has no address of its own.
thread_local std::string connectionPeer;
// Set when the reply being made leaves the connection out of step (a body left unread, or a
// request whose end is in doubt): the connection closes after it.
thread_local bool closeAfterReply = false;

std::string regexEscaped(const std::string& text) {
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    return std::regex_replace(text, special, R"(\$&)");
}

// Statuses the library answers on its own when it cannot read a request (malformed, its line
// or body too long): where it ends is in doubt, and what follows must not be read as the next
// request.
bool leavesConnectionOutOfStep(int status) {
    return status == 400 || status == 411 || status == 413 || status == 414 || status == 431;
}

void logRequest(const httplib::Request& request, const httplib::Response& response) {
    if (leavesConnectionOutOfStep(response.status)) {
        closeAfterReply = true;
    }
    if (!ServerLog::enabled(LogLevel::Info)) {
        return;
    }
    char line[512];
    char elapsed[32] = "-";
    if (trace.started) {
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                              trace.start)
                        .count();
        std::snprintf(elapsed, sizeof elapsed, "%.2fms", ms);
    }
    // The path only: the query holds nothing an operator needs.
    const std::string& peer = request.remote_addr.empty() ? connectionPeer : request.remote_addr;
    std::snprintf(line, sizeof line, "%s %s %s %d err=%d %s", peer.c_str(), request.method.c_str(),
                  request.path.substr(0, 200).c_str(), response.status, trace.errCode, elapsed);
    ServerLog::write(LogLevel::Info, line);
    trace = RequestTrace();
}

// A request without Content-Length or Transfer-Encoding has no body; the library would wait
// for one until the time-out, holding a worker.
// Ends the connection after this reply, made before the request's body was read: the body
// would otherwise be read as the next request.
void refuseRest(httplib::Response& response) {
    response.set_header("Connection", "close");
    closeAfterReply = true;
}

bool saysNothingOfItsBody(const httplib::Request& request) {
    return request.method == "POST" && !request.has_header("Content-Length") &&
           !request.has_header("Transfer-Encoding");
}

// A header name is a token; one with a space before its colon ("Transfer-Encoding :") is read
// by the library as another name, while a proxy in front may take it for the real one.
bool isToken(const std::string& name) {
    static const char SEPARATORS[] = "\"(),/:;<=>?@[\\]{}";
    return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return c > 0x20 && c < 0x7f && std::strchr(SEPARATORS, c) == nullptr;
    });
}

// The HTTP status that refuses how a request says where its body ends, or 0 when it says so
// soundly. The game sends one Content-Length of plain digits and no Transfer-Encoding. Where
// a proxy in front and this service could read the end of a request differently (two
// lengths, a length and a transfer coding, a mangled header name) a second request could be
// smuggled inside the first; and the library reads a chunked body without the body cap. A
// length over the cap is refused here too: the library would wait for that body to skip it.
int framingRefusal(const httplib::Request& request, size_t bodyLimit) {
    for (const auto& [name, value] : request.headers) {
        if (!isToken(name)) {
            return 400;
        }
    }
    const bool hasLength = request.has_header("Content-Length");
    if (request.has_header("Transfer-Encoding")) {
        return hasLength ? 400 : 411;  // 411 Length Required
    }
    if (!hasLength) {
        return 0;
    }
    const std::string length = request.get_header_value("Content-Length");
    if (request.get_header_value_count("Content-Length") > 1 || length.empty() ||
        length.find_first_not_of("0123456789") != std::string::npos) {
        return 400;
    }
    return length.size() > 9 || std::stoul(length) > bodyLimit ? 413 : 0;
}

}  // namespace

/// The library's server, with a way to lengthen its accept queue (listen() again on a
/// listening socket sets a new backlog), and its connections read through RequestStream, so
/// that the read time-out and a size limit bound each whole request rather than each read.
class HttpFrontEnd::Server : public httplib::Server {
  public:
    explicit Server(size_t connectionsPerAddress) : connections_(connectionsPerAddress) {}
    bool raiseBacklog(int backlog) { return ::listen(svr_sock_, backlog) == 0; }

  private:
    bool process_and_close_socket(socket_t sock) override {
        RequestStream stream(sock, std::chrono::seconds(read_timeout_sec_),
                             HEAD_ALLOWANCE + payload_max_length_,
                             std::chrono::seconds(write_timeout_sec_));
        int ignoredPort = 0;
        stream.get_remote_ip_and_port(connectionPeer, ignoredPort);
        // One over its address's share is closed unread, at once: it leaves its worker to the
        // next connection in the queue.
        ConnectionLimiter::Entry entry(connections_, connectionPeer);
        auto stopping = [this] { return svr_sock_ == INVALID_SOCKET; };
        bool served = false;
        for (size_t left = entry.admitted() ? keep_alive_max_count_ : 0; left > 0; --left) {
            if (!stream.awaitRequest(std::chrono::seconds(keep_alive_timeout_sec_), stopping)) {
                break;
            }
            // The last request a connection may send, or one that came as the service stops,
            // is answered with "Connection: close".
            bool closed = false;
            closeAfterReply = false;
            served = process_request(stream, left == 1 || stopping(), closed, nullptr);
            if (!served || closed || stream.cutOff() || closeAfterReply) {
                break;
            }
        }
        shutdown(sock, SHUT_RDWR);
        close(sock);
        return served;
    }

    ConnectionLimiter connections_;
};

HttpFrontEnd::HttpFrontEnd(LeaderboardService& service, const HttpSettings& settings)
    : service_(service),
      settings_(settings),
      limiter_(settings.rate, settings.burst),
      server_(std::make_unique<Server>(
          static_cast<size_t>(std::max(settings.connectionsPerAddress, 0)))) {
    int threads = std::max(settings_.threads, 1);
    server_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    server_->set_read_timeout(settings_.timeoutSeconds, 0);
    server_->set_write_timeout(settings_.timeoutSeconds, 0);
    server_->set_keep_alive_timeout(settings_.keepAliveSeconds);
    server_->set_keep_alive_max_count(10000);
    server_->set_payload_max_length(settings_.bodyLimit);
    // Replies are small and single: waiting to fill a packet would only add delay.
    server_->set_tcp_nodelay(true);
    // The library's own options add SO_REUSEPORT, with which a second service started on the
    // same port by mistake shares it silently and half the players land in another database.
    // SO_REUSEADDR alone still lets a restarted service take its port back at once.
    server_->set_socket_options([](int sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    route();
}

HttpFrontEnd::~HttpFrontEnd() = default;

void HttpFrontEnd::route() {
    server_->set_pre_routing_handler(
        [this](const httplib::Request& request, httplib::Response& response) {
            trace.start = std::chrono::steady_clock::now();
            trace.started = true;
            if (const int refusal = framingRefusal(request, settings_.bodyLimit)) {
                response.status = refusal;
                refuseRest(response);
                return httplib::Server::HandlerResponse::Handled;
            }
            if (!limiter_.allow(request.remote_addr)) {
                response.status = 429;
                response.set_header("Retry-After", "1");
                refuseRest(response);  // its body is never read
                return httplib::Server::HandlerResponse::Handled;
            }
            std::smatch operation;
            if (saysNothingOfItsBody(request)) {
                // Answered at once, as the empty body it is.
                if (std::regex_match(request.path, operation, operationPath_)) {
                    answer(operation[1].str(), "", request, response);
                } else {
                    response.status = 404;
                }
                return httplib::Server::HandlerResponse::Handled;
            }
            return httplib::Server::HandlerResponse::Unhandled;
        });
    const std::string operations = regexEscaped(settings_.basePath) + "([A-Za-z]+)";
    operationPath_ = std::regex(operations);
    server_->Post(operations, [this](const httplib::Request& request, httplib::Response& response) {
        answer(request.matches[1].str(), request.body, request, response);
    });
    // The operations are POSTs; a browser or script that GETs one learns so.
    auto notAllowed = [](const httplib::Request& request, httplib::Response& response) {
        response.status = LeaderboardService::isOperation(request.matches[1].str()) ? 405 : 404;
        if (response.status == 405) {
            response.set_header("Allow", "POST");
        }
    };
    server_->Get(operations, notAllowed);
    server_->Put(operations, notAllowed);
    server_->Delete(operations, notAllowed);
    server_->Patch(operations, notAllowed);
    server_->Options(operations, notAllowed);
    // For load balancers and scripts that wait for the service to come up.
    server_->Get("/health", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("ok\n", "text/plain");
    });
    server_->set_logger(logRequest);
}

void HttpFrontEnd::answer(const std::string& operation, const std::string& body,
                          const httplib::Request& request, httplib::Response& response) {
    LeaderboardService::Reply reply =
        service_.handle(operation, body, request.get_param_value(leaderboard_wire::CHECKSUM_PARAM));
    trace.errCode = reply.errCode;
    // Refusals of bad input are answers of the service (the game reads their code);
    // only an operation that does not exist is no page at all.
    response.status = reply.errCode == ERR_UNKNOWN_OPERATION ? 404 : 200;
    response.set_content(reply.body, JSON_TYPE);
}

bool HttpFrontEnd::bind(std::string& error) {
    if (settings_.port == 0) {
        port_ = server_->bind_to_any_port(settings_.host);
    } else if (server_->bind_to_port(settings_.host, settings_.port)) {
        port_ = settings_.port;
    } else {
        port_ = -1;
    }
    if (port_ <= 0) {
        error = "cannot listen on " + settings_.host + ":" + std::to_string(settings_.port) +
                " (another program may be listening there, or the host is not this machine's)";
        return false;
    }
    if (!server_->raiseBacklog(LISTEN_BACKLOG)) {
        ServerLog::write(LogLevel::Warn, "the accept queue stays at the library's 5");
    }
    return true;
}

bool HttpFrontEnd::run() {
    running_ = true;
    bool served = stopRequested_ || server_->listen_after_bind();
    running_ = false;
    return served;
}

void HttpFrontEnd::stop() {
    stopRequested_ = true;
    // A stop that comes while run() is still starting up waits for the server to be up, or
    // it would be lost and run() would never return.
    while (running_ && !server_->is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    server_->stop();
}
