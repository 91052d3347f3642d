#include "server/RateLimiter.h"

#include <algorithm>

namespace {
// Buckets looked at for sweeping per request: more than the one a request may add, so the
// table shrinks back to the addresses seen within the last refill time (burst / rate).
constexpr int SWEEP_PER_REQUEST = 2;
}  // namespace

RateLimiter::RateLimiter(double rate, double burst, size_t maxAddresses)
    : rate_(rate), burst_(std::max(burst, 1.0)), maxAddresses_(std::max<size_t>(maxAddresses, 1)) {}

bool RateLimiter::allow(const std::string& address, Clock::time_point now) {
    if (rate_ <= 0) {
        return true;
    }
    std::lock_guard lock(mutex_);
    forgetIdle(now);
    auto found = buckets_.find(address);
    if (found == buckets_.end()) {
        // Past the cap the least recently used address goes, full or not: the table's memory
        // stays bounded whatever number of addresses a flood comes from.
        if (buckets_.size() >= maxAddresses_) {
            forget(*byLastUse_.front());
        }
        found = buckets_.try_emplace(address, Bucket{burst_, now, {}}).first;
        found->second.place = byLastUse_.insert(byLastUse_.end(), &found->first);
    } else {
        Bucket& bucket = found->second;
        double seconds = std::chrono::duration<double>(now - bucket.last).count();
        bucket.tokens = std::min(burst_, bucket.tokens + std::max(seconds, 0.0) * rate_);
        bucket.last = now;
        byLastUse_.splice(byLastUse_.end(), byLastUse_, bucket.place);
    }
    Bucket& bucket = found->second;
    if (bucket.tokens < 1) {
        return false;
    }
    bucket.tokens -= 1;
    return true;
}

size_t RateLimiter::addressCount() {
    std::lock_guard lock(mutex_);
    return buckets_.size();
}

void RateLimiter::forgetIdle(Clock::time_point now) {
    // Every bucket unused for burst / rate seconds is full, and those come first in the order;
    // so the sweep, stopping at the first bucket not full yet, keeps up with them.
    for (int i = 0; i < SWEEP_PER_REQUEST && !byLastUse_.empty(); ++i) {
        const std::string& oldest = *byLastUse_.front();
        if (!isFull(buckets_.at(oldest), now)) {
            return;
        }
        forget(oldest);
    }
}

bool RateLimiter::isFull(const Bucket& bucket, Clock::time_point now) const {
    double seconds = std::chrono::duration<double>(now - bucket.last).count();
    return bucket.tokens + seconds * rate_ >= burst_;
}

void RateLimiter::forget(const std::string& address) {
    auto found = buckets_.find(address);
    byLastUse_.erase(found->second.place);
    buckets_.erase(found);
}
