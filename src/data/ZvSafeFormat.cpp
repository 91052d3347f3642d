#include "data/ZvSafeFormat.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

struct Piece {
    std::string text;   // literal text, or one conversion such as "%05d"
    bool isConversion;  // an integer conversion to fill
};

// Splits the format into literal text and integer conversions; false when it holds anything
// else (strings, pointers, "%n", "*" widths, length modifiers, a lone "%").
bool splitFormat(const std::string& format, std::vector<Piece>& pieces) {
    std::string literal;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            literal += format[i];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            literal += '%';
            ++i;
            continue;
        }
        size_t end = i + 1;
        while (end < format.size() && std::strchr("-+ 0#", format[end])) {
            ++end;
        }
        while (end < format.size() &&
               (std::isdigit(static_cast<unsigned char>(format[end])) || format[end] == '.')) {
            ++end;
        }
        if (end >= format.size() || (format[end] != 'd' && format[end] != 'i') || end - i > 8) {
            return false;
        }
        pieces.push_back({literal, false});
        literal.clear();
        pieces.push_back({format.substr(i, end - i + 1), true});
        i = end;
    }
    pieces.push_back({literal, false});
    return true;
}

}  // namespace

std::string ZvSafeFormat::formatInts(const std::string& format, std::initializer_list<int> values) {
    std::vector<Piece> pieces;
    if (!splitFormat(format, pieces)) {
        return format;
    }
    size_t conversions = 0;
    for (const Piece& piece : pieces) {
        conversions += piece.isConversion ? 1 : 0;
    }
    if (conversions != values.size()) {
        return format;
    }
    std::string result;
    const int* value = values.begin();
    for (const Piece& piece : pieces) {
        if (!piece.isConversion) {
            result += piece.text;
            continue;
        }
        // Each conversion is checked above: flags, a width of a few digits and d or i only.
        char filled[64];
        std::snprintf(filled, sizeof filled, piece.text.c_str(), *value++);
        result += filled;
    }
    return result;
}
