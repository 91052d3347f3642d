/*
 * Feeds one connection's bytes to the HTTP library while holding each request to a time and a
 * size. awaitRequest() starts a request by setting the deadline and clearing the byte count;
 * read() then serves from the buffer and refills it from the socket only when it is empty. The
 * constructor sets the deadline to the present moment, so a read that needs the socket fails until
 * awaitRequest() has succeeded. Writes have their own time limit, counted afresh for each call.
 */
#include "server/RequestStream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// How often a wait for the next request looks whether the service is stopping.
constexpr auto STOP_CHECK = std::chrono::milliseconds(50);

// The address and port of a socket address, as the library reports them.
void describe(const sockaddr_storage& address, std::string& ip, int& port) {
    // For a family other than these two, `ip` becomes empty and `port` keeps its value.
    char text[INET6_ADDRSTRLEN] = "";
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    }
    ip = text;
}

}  // namespace

RequestStream::RequestStream(int sock, Clock::duration requestTime, size_t requestBytes,
                             Clock::duration writeTime)
    : sock_(sock),
      requestTime_(requestTime),
      writeTime_(writeTime),
      requestBytes_(requestBytes),
      deadline_(Clock::now()) {}

bool RequestStream::waitFor(short events, Clock::time_point until) const {
    for (;;) {
        // Rounded up: 0.4 ms left becomes a wait of 1 ms, where truncation would give 0 and end
        // the wait early.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd watched{sock_, events, 0};
        const int ready = poll(&watched, 1, static_cast<int>(left.count()));
        if (ready > 0) {
            return true;  // readable, writable, or closed: the next call says which
        }
        // After a signal the loop works out the time left again, so interruptions do not extend
        // the wait.
        if (ready == 0 || errno != EINTR) {
            return false;
        }
    }
}

bool RequestStream::awaitRequest(Clock::duration idle, const std::function<bool()>& stopping) {
    const Clock::time_point until = Clock::now() + idle;
    // The last recv may have brought the start of the next request along; poll would not report
    // those bytes, so the buffer is looked at first.
    bool arrived = begin_ < end_;
    while (!arrived && !stopping() && Clock::now() < until) {
        arrived = waitFor(POLLIN, std::min(until, Clock::now() + STOP_CHECK));
    }
    if (arrived) {
        deadline_ = Clock::now() + requestTime_;
        taken_ = 0;
    }
    return arrived;
}

bool RequestStream::is_readable() const {
    return begin_ < end_ || waitFor(POLLIN, deadline_);
}

bool RequestStream::is_writable() const {
    return waitFor(POLLOUT, Clock::now() + writeTime_);
}

ssize_t RequestStream::read(char* ptr, size_t size) {
    if (taken_ >= requestBytes_) {
        cutOff_ = true;  // the library sees a failed read, as for a client that went away
        return -1;
    }
    if (begin_ == end_) {
        if (!waitFor(POLLIN, deadline_)) {
            cutOff_ = true;
            return -1;
        }
        ssize_t got;
        do {
            got = recv(sock_, buffer_, sizeof buffer_, 0);
        } while (got < 0 && errno == EINTR);
        // 0 (the client closed) or an error goes back as it is and leaves cutOff_ alone.
        if (got <= 0) {
            return got;
        }
        begin_ = 0;
        end_ = static_cast<size_t>(got);
    }
    // The smallest of three bounds: with a limit of 1000, 990 taken, 50 buffered and 100 asked
    // for, 10 bytes go out, and the next read() is the one that sets cutOff_.
    const size_t taken = std::min({size, end_ - begin_, requestBytes_ - taken_});
    std::memcpy(ptr, buffer_ + begin_, taken);
    begin_ += taken;
    taken_ += taken;
    return static_cast<ssize_t>(taken);
}

ssize_t RequestStream::write(const char* ptr, size_t size) {
    if (!is_writable()) {
        return -1;
    }
    ssize_t sent;
    do {
        // MSG_NOSIGNAL: a client that hung up must not end the process.
        sent = send(sock_, ptr, size, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    // May be less than `size`; the caller has to send the rest.
    return sent;
}

void RequestStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    // On failure both outputs keep the caller's values.
    if (getpeername(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        describe(address, ip, port);
    }
}

void RequestStream::get_local_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getsockname(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        describe(address, ip, port);
    }
}
