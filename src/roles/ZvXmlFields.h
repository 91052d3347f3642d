// Reads one key element into a field: text is the value, and an element without text leaves
// the field as it was. Shared by the model, blend and map-object readers.
#pragma once

#include <cstring>
#include <string>

#include "data/ZvCatalogParser.h"
#include "engine/base/Types.h"

namespace tinyxml2 {
class XMLElement;
}

class ZvXmlFields {
  public:
    static bool named(const tinyxml2::XMLElement* element, const char* name);
    /// False (out untouched) when the element has no text.
    static bool readText(const tinyxml2::XMLElement* element, std::string& out);
    /// The C atoi rule; a narrower field keeps the low bits.
    template <typename Int>
    static void readInt(const tinyxml2::XMLElement* element, Int& field) {
        std::string text;
        if (readText(element, text)) {
            field = static_cast<Int>(ZvCatalogParser::toInt(text));
        }
    }
    /// The C strtod rule, stored as float.
    static void readFloat(const tinyxml2::XMLElement* element, float& field);
    /// "x,y".
    static void readPoint(const tinyxml2::XMLElement* element, lark::Vec2& field);
};
