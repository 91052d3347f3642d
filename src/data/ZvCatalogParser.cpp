#include "data/ZvCatalogParser.h"

#include <tinyxml2.h>

#include <atomic>
#include <cmath>
#include <cstdlib>

#include "app/ZvGameUtils.h"

namespace {

// A number of an entry, or 0 when the entry has fewer numbers.
const std::string& pieceOr(const std::vector<std::string>& pieces, size_t index) {
    // Static because a reference to it is returned; a local string would be gone by the time the
    // caller reads it.
    static const std::string none;
    return index < pieces.size() ? pieces[index] : none;
}

std::string trimBlanks(const std::string& text) {
    const char* blanks = " \t\r\n";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) {
        return "";
    }
    size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

}  // namespace

std::string ZvCatalogParser::getNodeText(const tinyxml2::XMLElement* element) {
    if (!element || !element->FirstChild()) {
        return "";
    }
    // Just the first child counts, whatever its kind: if a child element comes before the text,
    // the result is that element's name.
    const char* value = element->FirstChild()->Value();
    return value ? value : "";
}

namespace {

// Atomic so that counts from several threads are not lost. It is never reset, so a caller compares
// two readings.
std::atomic<size_t> clamped{0};

template <typename Number>
Number withinLimit(Number value) {
    const auto limit = Number(ZvCatalogParser::MAX_NUMBER);
    if (value > limit || value < -limit) {
        ++clamped;
        return value > limit ? limit : -limit;
    }
    return value;
}

}  // namespace

int32_t ZvCatalogParser::toInt(const char* text) {
    if (!text) {
        return 0;
    }
    // The limit is applied to the 64-bit value before the cast, so 5000000000 becomes 1000000 and
    // cannot wrap around in 32 bits.
    return static_cast<int32_t>(withinLimit(std::strtoll(text, nullptr, 10)));
}

double ZvCatalogParser::toDouble(const char* text) {
    double value = text ? std::strtod(text, nullptr) : 0.0;
    // Not-a-number compares false with both limits and would pass through withinLimit unchanged.
    // Infinity needs no such test, as it is clamped there.
    if (std::isnan(value)) {
        ++clamped;
        return 0.0;
    }
    return withinLimit(value);
}

size_t ZvCatalogParser::clampedNumbers() {
    return clamped;
}

std::vector<std::string> ZvCatalogParser::split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        size_t end = text.find(separator, start);
        if (end == std::string::npos) {
            // What follows the last separator is a piece even when empty, so "1,2," gives "1", "2"
            // and "", and the result has at least one piece.
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::vector<std::vector<std::string>> ZvCatalogParser::splitEntries(const std::string& text,
                                                                    char entrySeparator) {
    std::vector<std::vector<std::string>> entries;
    for (const std::string& entry : split(text, entrySeparator)) {
        // The list ends here for good: of "1,2|x|3,4" just the first entry is read.
        if (entry.find(',') == std::string::npos) {
            break;  // a trailing separator or an empty text ends the list
        }
        entries.push_back(split(entry, ','));
    }
    return entries;
}

lark::Vec2 ZvCatalogParser::getPointByStr(const std::string& text) {
    std::vector<std::string> parts = split(text, ',');
    return {static_cast<float>(toDouble(pieceOr(parts, 0))),
            static_cast<float>(toDouble(pieceOr(parts, 1)))};
}

std::vector<lark::Vec2> ZvCatalogParser::getPointArrayByStr(const std::string& text,
                                                            char separator) {
    std::vector<lark::Vec2> points;
    for (const std::string& piece : split(text, separator)) {
        // The shortest full pair, such as "1,2", has three characters, so the empty piece after a
        // trailing separator adds no point at the origin.
        if (piece.size() >= 3) {
            points.push_back(getPointByStr(piece));
        }
    }
    return points;
}

void ZvCatalogParser::getEnemyInfoListByStr(ZvRefList<ZvEnemyDirectInfo>& out,
                                            const std::string& text) {
    for (const auto& numbers : splitEntries(text)) {
        ZvEnemyDirectInfo* info = ZvEnemyDirectInfo::create();
        // The cast narrows the id to 16 bits, so role ids in these lists must not exceed 32767.
        info->roleId = static_cast<int16_t>(toInt(numbers[0]));
        info->delay = static_cast<float>(toDouble(numbers[1]));
        // A third number is enough to set a position: "5,1.5,200" gives hasPos with pos (200, 0).
        if (numbers.size() > 2) {
            info->hasPos = true;
            info->pos = {static_cast<float>(toDouble(numbers[2])),
                         static_cast<float>(toDouble(pieceOr(numbers, 3)))};
        }
        out.pushBack(info);
    }
}

void ZvCatalogParser::getItemDropByStr(std::vector<ZvPropsItemGroup>& out,
                                       const std::string& text) {
    for (const auto& numbers : splitEntries(text)) {
        int itemId = toInt(numbers[0]);
        // Both draws happen for every entry, count first, so the random sequence does not
        // depend on which entries drop.
        int count =
            ZvGameUtils::getRandomInt(toInt(pieceOr(numbers, 1)), toInt(pieceOr(numbers, 2)));
        bool dropped =
            ZvGameUtils::getRandomBool(static_cast<float>(toDouble(pieceOr(numbers, 3))));
        // An entry with itemId -1 adds nothing, but its two draws have already taken place.
        if (dropped && count > 0 && itemId != -1) {
            out.emplace_back(itemId, count);
        }
    }
}

void ZvCatalogParser::getItemCmdList(const std::string& text, ZvRefList<ZvPropsCmdItem>& out) {
    for (const auto& parts : splitEntries(text)) {
        // The word alone needs trimming, because strtoll skips blanks in front of a number by
        // itself.
        out.pushBack(ZvPropsCmdItem::create(trimBlanks(parts[0]), toInt(pieceOr(parts, 1)),
                                            toInt(pieceOr(parts, 2)), toInt(pieceOr(parts, 3))));
    }
}
