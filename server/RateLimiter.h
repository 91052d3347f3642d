// A token bucket per client address: `rate` requests per second on average, up to `burst` at
// once. Many players behind one address share its bucket, so the default is generous.
#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

class RateLimiter {
  public:
    using Clock = std::chrono::steady_clock;

    /// rate 0 lets everything through.
    RateLimiter(double rate, double burst);
    /// Takes one token from the address's bucket; false when it is empty.
    bool allow(const std::string& address, Clock::time_point now = Clock::now());

  private:
    struct Bucket {
        double tokens = 0;
        Clock::time_point last;
    };
    /// Drops the buckets that have refilled completely: they hold nothing worth keeping.
    void forgetIdle(Clock::time_point now);

    double rate_;
    double burst_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};
