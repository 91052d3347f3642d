// One client connection as the HTTP library reads requests from and writes replies to, with a
// deadline and a size limit for each whole request. The library's own socket stream times out
// each read alone: a client that sends its request a byte at a time, each byte within the
// time-out, kept its worker as long as it liked, and as many such clients as there are workers
// stopped the service. Nor does the library bound the number of header lines it keeps, or a
// chunked body: one client sending endless headers for the time-out made the process grow by
// hundreds of megabytes.
#pragma once

#include <httplib.h>

#include <chrono>
#include <functional>

class RequestStream : public httplib::Stream {
  public:
    using Clock = std::chrono::steady_clock;

    /// `requestTime`: how long a client may take to send one whole request (headers and
    /// body); `requestBytes`: the most bytes of one request handed to the library (headers and
    /// body); `writeTime`: how long one write of the reply may wait for the client to take it.
    RequestStream(int sock, Clock::duration requestTime, size_t requestBytes,
                  Clock::duration writeTime);

    /// Waits up to `idle` for the next request to start arriving, giving up early once
    /// `stopping` says so; then starts that request's time and byte count. False when none
    /// came or the service stopped first.
    bool awaitRequest(Clock::duration idle, const std::function<bool()>& stopping);

    /// True once a request ran out of time or past its size: the connection is then out of
    /// step (the rest of that request would be read as the next one) and must close.
    bool cutOff() const { return cutOff_; }

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return sock_; }

  private:
    /// Waits for `events` on the socket until `until`; true when they came.
    bool waitFor(short events, Clock::time_point until) const;

    int sock_;
    Clock::duration requestTime_, writeTime_;
    size_t requestBytes_;
    size_t taken_ = 0;  ///< bytes of the current request handed to the library
    Clock::time_point deadline_;
    bool cutOff_ = false;
    // The library reads a request's lines a byte at a time: one system call per byte without
    // this buffer.
    char buffer_[4096];
    size_t begin_ = 0, end_ = 0;
};
