// A token bucket per client address: `rate` requests per second on average, up to `burst` at
// once. Many players behind one address share its bucket, so the default is generous.
#pragma once

#include <chrono>
#include <cstddef>
#include <list>
#include <mutex>
#include <string>
#include <unordered_map>

class RateLimiter {
  public:
    using Clock = std::chrono::steady_clock;

    /// Most addresses held at once: about 100 bytes each, some 10 MB in all.
    static constexpr size_t DEFAULT_MAX_ADDRESSES = 100000;

    /// rate 0 lets everything through.
    RateLimiter(double rate, double burst, size_t maxAddresses = DEFAULT_MAX_ADDRESSES);
    /// Takes one token from the address's bucket; false when it is empty.
    bool allow(const std::string& address, Clock::time_point now = Clock::now());
    /// The addresses whose buckets are held.
    size_t addressCount();

  private:
    using Order = std::list<const std::string*>;
    struct Bucket {
        double tokens = 0;
        Clock::time_point last;
        Order::iterator place;  // in byLastUse_
    };
    /// Drops a few of the least recently used buckets that have refilled completely (they hold
    /// nothing worth keeping), so that no request pays for sweeping the whole table.
    void forgetIdle(Clock::time_point now);
    bool isFull(const Bucket& bucket, Clock::time_point now) const;
    void forget(const std::string& address);

    double rate_;
    double burst_;
    size_t maxAddresses_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
    Order byLastUse_;  // the buckets' addresses, least recently used first
};
