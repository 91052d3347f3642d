#include "engine/text/BMFontConfiguration.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace lark {

namespace {

/// The key=value pairs of one line; values may be quoted and hold spaces.
std::map<std::string, std::string> readPairs(const std::string& line) {
    std::map<std::string, std::string> pairs;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) {
            ++i;
        }
        size_t keyStart = i;
        while (i < line.size() && line[i] != '=' && line[i] != ' ' && line[i] != '\t') {
            ++i;
        }
        std::string key = line.substr(keyStart, i - keyStart);
        if (i >= line.size() || line[i] != '=') {
            continue;
        }
        ++i;
        std::string value;
        if (i < line.size() && line[i] == '"') {
            size_t close = line.find('"', i + 1);
            if (close == std::string::npos) {
                close = line.size();
            }
            value = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            size_t valueStart = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                ++i;
            }
            value = line.substr(valueStart, i - valueStart);
        }
        pairs[key] = value;
    }
    return pairs;
}

float number(const std::map<std::string, std::string>& pairs, const char* key) {
    auto found = pairs.find(key);
    if (found == pairs.end()) {
        return 0.0f;
    }
    return std::strtof(found->second.c_str(), nullptr);
}

// Limits of what a font may say: glyph ids are Unicode code points, pages a small number, and
// metrics stay within a size a texture can have (pixels).
constexpr long MAX_CODE_POINT = 0x10FFFF;
constexpr long MAX_PAGE = 255;
constexpr float MAX_METRIC = 65536.0f;

// A whole number in [low, high] (a fraction is cut), or nothing for text out of range.
std::optional<long> whole(const std::map<std::string, std::string>& pairs, const char* key,
                          long low, long high) {
    float value = number(pairs, key);
    if (!std::isfinite(value) || value < float(low) || value > float(high)) {
        return std::nullopt;
    }
    return long(value);
}

// A length or offset in pixels: kept within +-MAX_METRIC, 0 when not a number.
float metric(const std::map<std::string, std::string>& pairs, const char* key) {
    float value = number(pairs, key);
    return std::isnan(value) ? 0.0f : std::clamp(value, -MAX_METRIC, MAX_METRIC);
}

std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

BMFontConfiguration BMFontConfiguration::parse(const std::string& text,
                                               const std::string& directory) {
    BMFontConfiguration font;
    std::istringstream lines(text);
    std::string line;
    int refused = 0;
    while (std::getline(lines, line)) {
        const size_t space = line.find(' ');
        const std::string tag = line.substr(0, space);
        const auto pairs = readPairs(space == std::string::npos ? "" : line.substr(space));
        if (tag == "common") {
            font.lineHeight_ = metric(pairs, "lineHeight");
            font.base_ = metric(pairs, "base");
        } else if (tag == "page") {
            std::optional<long> id = whole(pairs, "id", 0, MAX_PAGE);
            if (!id) {
                ++refused;
                continue;
            }
            if (font.pageFiles_.size() <= size_t(*id)) {
                font.pageFiles_.resize(size_t(*id) + 1);
            }
            auto file = pairs.find("file");
            font.pageFiles_[size_t(*id)] = directory + (file != pairs.end() ? file->second : "");
        } else if (tag == "char") {
            std::optional<long> id = whole(pairs, "id", 0, MAX_CODE_POINT);
            std::optional<long> page = whole(pairs, "page", 0, MAX_PAGE);
            if (!id || !page) {
                ++refused;
                continue;
            }
            BMFontGlyph glyph;
            glyph.cell = Rect(metric(pairs, "x"), metric(pairs, "y"), metric(pairs, "width"),
                              metric(pairs, "height"));
            glyph.xOffset = metric(pairs, "xoffset");
            glyph.yOffset = metric(pairs, "yoffset");
            glyph.xAdvance = metric(pairs, "xadvance");
            glyph.page = int(*page);
            font.glyphs_[uint32_t(*id)] = glyph;
        } else if (tag == "kerning") {
            std::optional<long> first = whole(pairs, "first", 0, MAX_CODE_POINT);
            std::optional<long> second = whole(pairs, "second", 0, MAX_CODE_POINT);
            if (!first || !second) {
                ++refused;
                continue;
            }
            font.kerning_[{uint32_t(*first), uint32_t(*second)}] = metric(pairs, "amount");
        }
    }
    if (refused > 0) {
        log("bitmap font: %d lines with ids or pages out of range skipped", refused);
    }
    return font;
}

const BMFontConfiguration* BMFontConfiguration::get(const std::string& fntFile) {
    // Keyed by the file found, not by the name asked for, and a miss is not remembered: a font
    // missing under one set of search paths may be found under the next (a label made before
    // the assets root is set must not hide the font for good), and a name found under another
    // root is that root's font.
    static std::map<std::string, std::unique_ptr<BMFontConfiguration>> cache;
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(fntFile);
    if (path.empty()) {
        return nullptr;
    }
    auto found = cache.find(path);
    if (found != cache.end()) {
        return found->second.get();
    }
    auto font = std::make_unique<BMFontConfiguration>(
        parse(files->getStringFromFile(path), directoryOf(path)));
    if (font->glyphs_.empty()) {
        log("bitmap font %s holds no glyph", fntFile.c_str());
        return nullptr;
    }
    return (cache[path] = std::move(font)).get();
}

const BMFontGlyph* BMFontConfiguration::findGlyph(uint32_t codePoint) const {
    auto found = glyphs_.find(codePoint);
    return found == glyphs_.end() ? nullptr : &found->second;
}

float BMFontConfiguration::getKerning(uint32_t first, uint32_t second) const {
    auto found = kerning_.find({first, second});
    return found == kerning_.end() ? 0.0f : found->second;
}

}  // namespace lark
