/*
 * Collects the names of assets that could not be found in one process-wide list, guarded by a
 * mutex on each access.
 */
#include "engine/base/MissingAssets.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace lark {

MissingAssets& MissingAssets::getInstance() {
    static MissingAssets instance;
    return instance;
}

void MissingAssets::report(const std::string& name) {
    std::lock_guard lock(mutex_);
    // The search keeps names unique: reporting a, b, a logs two lines.
    if (std::find(names_.begin(), names_.end(), name) != names_.end()) {
        return;
    }
    names_.push_back(name);
    log("missing asset: %s", name.c_str());
}

// Returns a copy, which the caller can walk without the lock.
std::vector<std::string> MissingAssets::getNames() const {
    std::lock_guard lock(mutex_);
    return names_;
}

bool MissingAssets::contains(const std::string& name) const {
    std::lock_guard lock(mutex_);
    return std::find(names_.begin(), names_.end(), name) != names_.end();
}

void MissingAssets::clear() {
    std::lock_guard lock(mutex_);
    names_.clear();
}

}  // namespace lark
