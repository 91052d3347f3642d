// The list of assets the game asked for and could not find. Each name is logged once, and the
// run report lists them all.
#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace lark {

class MissingAssets {
  public:
    static MissingAssets& getInstance();

    /// Notes a missing picture, sheet, frame, font or sound; logs it the first time only.
    void report(const std::string& name);
    /// Every missing name, in the order first met.
    std::vector<std::string> getNames() const;
    bool contains(const std::string& name) const;
    void clear();

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> names_;
};

}  // namespace lark
