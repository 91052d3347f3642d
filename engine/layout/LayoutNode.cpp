/*
 * Turns attribute strings into typed values for the readers. Numbers go through one strict parse
 * that must consume the whole string, so "5px" or "+5" yields the fallback rather than a partial
 * value.
 */
#include "engine/layout/LayoutNode.h"

#include <charconv>
#include <cmath>

namespace lark {

namespace {

constexpr double kLimit = 1000000.0;

bool readDouble(const std::string& text, double& value) {
    const char* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && rest == end && std::isfinite(value) &&
           std::fabs(value) <= kLimit;
}

}  // namespace

std::string LayoutNode::text(const std::string& key, const std::string& fallback) const {
    const auto it = attributes.find(key);
    return it == attributes.end() ? fallback : it->second;
}

float LayoutNode::number(const std::string& key, float fallback) const {
    double value = 0.0;
    return has(key) && readDouble(text(key), value) ? static_cast<float>(value) : fallback;
}

int LayoutNode::integer(const std::string& key, int fallback) const {
    double value = 0.0;
    // "3.0" gives 3 and "1e3" gives 1000, while "2.5" gives the fallback. The limit in
    // readDouble() ensures the cast below fits an int.
    if (!has(key) || !readDouble(text(key), value) || value != std::floor(value)) {
        return fallback;
    }
    return static_cast<int>(value);
}

bool LayoutNode::flag(const std::string& key, bool fallback) const {
    const std::string value = text(key);
    if (value == "true") {
        return true;
    }
    if (value == "false") {
        return false;
    }
    return fallback;
}

// For "255,128,0" each pass reads one part and the first two step over a comma, ending exactly at
// the end. "1,2,3,4" fails because text is left over. Parts are stored as they are read, so
// "10,20,x" returns false with 10 and 20 already in rgb.
bool LayoutNode::colour(const std::string& key, unsigned char rgb[3]) const {
    const std::string value = text(key);
    const char* at = value.data();
    const char* end = value.data() + value.size();
    for (int i = 0; i < 3; ++i) {
        int part = -1;
        const auto [rest, error] = std::from_chars(at, end, part);
        if (error != std::errc() || part < 0 || part > 255) {
            return false;
        }
        rgb[i] = static_cast<unsigned char>(part);
        at = rest;
        if (i < 2) {
            if (at == end || *at != ',') {
                return false;
            }
            ++at;
        }
    }
    return at == end;
}

}  // namespace lark
