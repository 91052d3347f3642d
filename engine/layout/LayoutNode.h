// One node of a layout file as read: its class, its attributes and its children, before any
// engine node is made from it. Readers ask it for typed values; a value that is missing or
// does not read as the type asked for gives the fallback.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace lark {

struct LayoutNode {
    std::string className;
    std::map<std::string, std::string> attributes;
    std::vector<LayoutNode> children;
    int line = 0;  ///< where the node starts in its file, for messages

    bool has(const std::string& key) const { return attributes.count(key) > 0; }
    std::string text(const std::string& key, const std::string& fallback = "") const;
    /// A finite number within ±1,000,000 (positions, sizes, scales, angles).
    float number(const std::string& key, float fallback) const;
    /// A whole number within ±1,000,000 (tags, z-orders).
    int integer(const std::string& key, int fallback) const;
    /// "true" or "false".
    bool flag(const std::string& key, bool fallback) const;
    /// Three whole numbers 0 to 255 separated by commas, "r,g,b"; false when unreadable.
    bool colour(const std::string& key, unsigned char rgb[3]) const;
};

}  // namespace lark
