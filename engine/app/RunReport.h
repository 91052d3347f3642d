// The summary of one run, written as one JSON object when the run ends ("--report FILE").
// The engine fills "frames", "scenes" and "missing_assets"; the game adds its own fields.
// Main thread only, like the rest of the scene graph.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/base/Value.h"

namespace lark {

class RunReport {
  public:
    static RunReport& getInstance();

    /// Sets a top-level field (kept in the order first set).
    void set(const std::string& key, const Value& value);
    /// Appends to a top-level array, creating it when missing.
    void appendToArray(const std::string& key, const Value& value);
    const Value& get(const std::string& key) const;

    /// The report as JSON text; "missing_assets" comes from the missing-asset list.
    std::string toJson() const;
    bool writeToFile(const std::string& path) const;
    void clear();

  private:
    Value& slot(const std::string& key);
    std::vector<std::pair<std::string, Value>> fields_;
};

}  // namespace lark
