/*
 * Counts open connections per address under one mutex: an Entry takes a place when built and
 * returns it when destroyed, so the limiter must outlive its entries.
 */
#include "server/ConnectionLimiter.h"

#include <utility>

ConnectionLimiter::Entry::Entry(ConnectionLimiter& limiter, std::string address)
    : limiter_(limiter), address_(std::move(address)) {
    if (limiter_.perAddress_ == 0) {
        admitted_ = true;
        return;
    }
    std::lock_guard lock(limiter_.mutex_);
    size_t& open = limiter_.open_[address_];
    admitted_ = open < limiter_.perAddress_;
    // With a limit of 2, a third connection leaves the count at 2, so the destructor must skip
    // refused entries.
    open += admitted_ ? 1 : 0;
}

ConnectionLimiter::Entry::~Entry() {
    if (limiter_.perAddress_ == 0 || !admitted_) {
        return;
    }
    std::lock_guard lock(limiter_.mutex_);
    auto found = limiter_.open_.find(address_);
    // Erasing at zero keeps the map from growing with every address ever seen.
    if (found != limiter_.open_.end() && --found->second == 0) {
        limiter_.open_.erase(found);
    }
}

size_t ConnectionLimiter::openCount(const std::string& address) {
    std::lock_guard lock(mutex_);
    auto found = open_.find(address);
    return found == open_.end() ? 0 : found->second;
}
