// How many connections each client address holds open at once. Every open connection holds
// a worker, even while it sends nothing (up to the keep-alive time) or sends slowly (up to the
// request time-out): a few hundred idle connections from one address held all the workers
// and kept every player waiting for tens of seconds.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

class ConnectionLimiter {
  public:
    /// `perAddress` 0 lets every connection in.
    explicit ConnectionLimiter(size_t perAddress) : perAddress_(perAddress) {}

    /// One connection of `address`, counted while it lives; check admitted().
    class Entry {
      public:
        Entry(ConnectionLimiter& limiter, std::string address);
        ~Entry();
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;
        /// False when the address already held as many as it may: close the connection.
        bool admitted() const { return admitted_; }

      private:
        ConnectionLimiter& limiter_;
        std::string address_;
        bool admitted_ = false;
    };

    /// Connections of `address` counted now.
    size_t openCount(const std::string& address);

  private:
    size_t perAddress_;
    std::mutex mutex_;
    std::unordered_map<std::string, size_t> open_;  // only addresses with a connection
};
