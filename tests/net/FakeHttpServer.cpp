/*
 * Listens on a free loopback port and answers HTTP requests from a single background thread, one
 * connection at a time and one request per connection. The thread reads a request, records it and
 * picks its reply under the mutex, then sends without holding it; the test's thread sets replies
 * and reads the records under the same mutex. The waits for data, the hang and the endless body
 * watch the stop flag, which is how the destructor can end the thread.
 */
#include "tests/net/FakeHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <sstream>

namespace meadow::testing {

namespace {

// Waits for data on the socket in short slices so that stopping the server is never blocked.
bool waitReadable(int fd, const std::atomic<bool>& stopping) {
    // False means either that the server is stopping or that poll failed; callers give up in both
    // cases. Data or a hang-up shows up within the 20 ms slice, and the stop flag is looked at
    // between slices.
    while (!stopping) {
        pollfd p{fd, POLLIN, 0};
        int ready = poll(&p, 1, 20);
        if (ready > 0) {
            return true;
        }
        if (ready < 0) {
            return false;
        }
    }
    return false;
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

FakeHttpServer::FakeHttpServer() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, so several servers can run at once; getsockname
    // then tells which one it was.
    address.sin_port = 0;
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener_, 16);
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Started last, when the socket listens and the port is known.
    thread_ = std::thread(&FakeHttpServer::serve, this);
}

FakeHttpServer::~FakeHttpServer() {
    // The order matters: the flag lets the loops end, the join waits for them, and only then is
    // the socket closed that the thread was polling.
    stopping_ = true;
    thread_.join();
    close(listener_);
}

std::string FakeHttpServer::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

void FakeHttpServer::setReply(const FakeReply& reply) {
    std::lock_guard lock(mutex_);
    reply_ = reply;
}

void FakeHttpServer::setResponder(std::function<FakeReply(const RecordedRequest&)> responder) {
    // The responder later runs on the server's thread with this mutex held, so it must not call
    // methods here that lock it too.
    std::lock_guard lock(mutex_);
    responder_ = std::move(responder);
}

std::vector<RecordedRequest> FakeHttpServer::waitForRequests(size_t count) {
    std::unique_lock lock(mutex_);
    arrived_.wait_for(lock, std::chrono::seconds(30), [&] { return requests_.size() >= count; });
    // A copy of all records so far: more than `count` if others came in, fewer after a time-out,
    // so callers check the size before indexing.
    return requests_;
}

void FakeHttpServer::clearRequests() {
    std::lock_guard lock(mutex_);
    requests_.clear();
}

void FakeHttpServer::serve() {
    while (waitReadable(listener_, stopping_)) {
        int connection = accept(listener_, nullptr, nullptr);
        if (connection >= 0) {
            handle(connection);
            close(connection);
        }
    }
}

void FakeHttpServer::sendEndlessly(int connection, const FakeReply& reply) {
    // With no Content-Length the client can learn the end of the body only from the connection
    // closing.
    std::string head =
        "HTTP/1.1 " + std::to_string(reply.status) + " X\r\nConnection: close\r\n\r\n";
    send(connection, head.data(), head.size(), MSG_NOSIGNAL);
    std::string chunk;
    while (chunk.size() < 65536) {
        chunk += reply.body.empty() ? "x" : reply.body;
    }
    while (!stopping_) {
        // MSG_NOSIGNAL turns a client's hang-up into an error return; a SIGPIPE would end the
        // whole test program.
        ssize_t sent = send(connection, chunk.data(), chunk.size(), MSG_NOSIGNAL);
        if (sent <= 0) {
            return;
        }
        endlessBytes_ += static_cast<size_t>(sent);
    }
}

void FakeHttpServer::handle(int connection) {
    std::string data;
    size_t headerEnd = std::string::npos;
    size_t contentLength = 0;
    char buffer[4096];
    while (waitReadable(connection, stopping_)) {
        ssize_t got = recv(connection, buffer, sizeof buffer, 0);
        if (got <= 0) {
            return;
        }
        data.append(buffer, static_cast<size_t>(got));
        if (headerEnd == std::string::npos) {
            headerEnd = data.find("\r\n\r\n");
            if (headerEnd != std::string::npos) {
                std::string head = lower(data.substr(0, headerEnd));
                size_t at = head.find("content-length:");
                if (at != std::string::npos) {
                    // 15 is the length of "content-length:"; stoul skips the space after it and
                    // stops at the line end.
                    contentLength = std::stoul(head.substr(at + 15));
                }
            }
        }
        // The 4 is the blank line: headers of 120 bytes and a body of 53 are complete at 177.
        if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + contentLength) {
            break;
        }
    }
    if (headerEnd == std::string::npos) {
        return;
    }

    RecordedRequest request;
    std::istringstream head(data.substr(0, headerEnd));
    std::string line;
    std::getline(head, line);
    std::istringstream(line) >> request.method >> request.target;
    while (std::getline(head, line)) {
        size_t colon = line.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(' '));
        // getline leaves the '\r' of the line end, except on the last header, whose line end was
        // cut off with the blank line.
        if (!value.empty() && value.back() == '\r') {
            value.pop_back();
        }
        request.headers[lower(line.substr(0, colon))] = value;
    }
    request.body = data.substr(headerEnd + 4, contentLength);

    FakeReply reply;
    {
        // Released before any waiting or sending, so a test can look at the request while its
        // reply is still held back.
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
        reply = responder_ ? responder_(request) : reply_;
    }
    arrived_.notify_all();

    if (reply.hang) {
        // Keeps the connection open and the only thread busy: no other connection is served until
        // the server stops.
        while (!stopping_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(reply.delayMs));
    if (reply.endless) {
        sendEndlessly(connection, reply);
        return;
    }
    if (!reply.raw.empty()) {
        send(connection, reply.raw.data(), reply.raw.size(), MSG_NOSIGNAL);
        return;
    }
    std::string answer = "HTTP/1.1 " + std::to_string(reply.status) +
                         " X\r\nContent-Length: " + std::to_string(reply.body.size()) +
                         "\r\nConnection: close\r\n\r\n" + reply.body;
    send(connection, answer.data(), answer.size(), MSG_NOSIGNAL);
}

}  // namespace meadow::testing
