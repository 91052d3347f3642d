#include "engine/text/BMFontConfiguration.h"

#include <memory>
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
    while (std::getline(lines, line)) {
        const size_t space = line.find(' ');
        const std::string tag = line.substr(0, space);
        const auto pairs = readPairs(space == std::string::npos ? "" : line.substr(space));
        if (tag == "common") {
            font.lineHeight_ = number(pairs, "lineHeight");
            font.base_ = number(pairs, "base");
        } else if (tag == "page") {
            const auto id = size_t(number(pairs, "id"));
            if (id > 255) {
                continue;
            }
            if (font.pageFiles_.size() <= id) {
                font.pageFiles_.resize(id + 1);
            }
            auto file = pairs.find("file");
            font.pageFiles_[id] = directory + (file != pairs.end() ? file->second : "");
        } else if (tag == "char") {
            BMFontGlyph glyph;
            glyph.cell = Rect(number(pairs, "x"), number(pairs, "y"), number(pairs, "width"),
                              number(pairs, "height"));
            glyph.xOffset = number(pairs, "xoffset");
            glyph.yOffset = number(pairs, "yoffset");
            glyph.xAdvance = number(pairs, "xadvance");
            glyph.page = int(number(pairs, "page"));
            font.glyphs_[uint32_t(number(pairs, "id"))] = glyph;
        } else if (tag == "kerning") {
            font.kerning_[{uint32_t(number(pairs, "first")), uint32_t(number(pairs, "second"))}] =
                number(pairs, "amount");
        }
    }
    return font;
}

const BMFontConfiguration* BMFontConfiguration::get(const std::string& fntFile) {
    static std::map<std::string, std::unique_ptr<BMFontConfiguration>> cache;
    auto found = cache.find(fntFile);
    if (found != cache.end()) {
        return found->second.get();
    }
    FileUtils* files = FileUtils::getInstance();
    std::unique_ptr<BMFontConfiguration> font;
    const std::string path = files->fullPathForFilename(fntFile);
    if (!path.empty() && files->isFileExist(path)) {
        font = std::make_unique<BMFontConfiguration>(
            parse(files->getStringFromFile(path), directoryOf(path)));
        if (font->glyphs_.empty()) {
            log("bitmap font %s holds no glyph", fntFile.c_str());
            font.reset();
        }
    }
    if (!font) {
        // Not remembered: a font missing under one set of search paths may be found under the
        // next (a label made before the assets root is set must not hide the font for good).
        return nullptr;
    }
    return (cache[fntFile] = std::move(font)).get();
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
