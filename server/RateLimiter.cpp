#include "server/RateLimiter.h"

#include <algorithm>

namespace {
// Past this many addresses the full buckets are swept away.
constexpr size_t SWEEP_AT = 10000;
}  // namespace

RateLimiter::RateLimiter(double rate, double burst) : rate_(rate), burst_(std::max(burst, 1.0)) {}

bool RateLimiter::allow(const std::string& address, Clock::time_point now) {
    if (rate_ <= 0) {
        return true;
    }
    std::lock_guard lock(mutex_);
    if (buckets_.size() >= SWEEP_AT) {
        forgetIdle(now);
    }
    auto [it, added] = buckets_.try_emplace(address, Bucket{burst_, now});
    Bucket& bucket = it->second;
    if (!added) {
        double seconds = std::chrono::duration<double>(now - bucket.last).count();
        bucket.tokens = std::min(burst_, bucket.tokens + std::max(seconds, 0.0) * rate_);
        bucket.last = now;
    }
    if (bucket.tokens < 1) {
        return false;
    }
    bucket.tokens -= 1;
    return true;
}

void RateLimiter::forgetIdle(Clock::time_point now) {
    std::erase_if(buckets_, [&](const auto& entry) {
        double seconds = std::chrono::duration<double>(now - entry.second.last).count();
        return entry.second.tokens + seconds * rate_ >= burst_;
    });
}
