/*
 * Turns the text of one XML element into a string, float or point. The typed readers go through
 * readText, which refuses empty text, so a default set beforehand survives an empty element.
 */
#include "roles/ZvXmlFields.h"

#include <tinyxml2.h>

bool ZvXmlFields::named(const tinyxml2::XMLElement* element, const char* name) {
    // The whole name must match, upper and lower case included.
    return std::strcmp(element->Name(), name) == 0;
}

bool ZvXmlFields::readText(const tinyxml2::XMLElement* element, std::string& out) {
    std::string text = ZvCatalogParser::getNodeText(element);
    if (text.empty()) {
        return false;
    }
    out = text;
    return true;
}

void ZvXmlFields::readFloat(const tinyxml2::XMLElement* element, float& field) {
    std::string text;
    if (readText(element, text)) {
        field = static_cast<float>(ZvCatalogParser::toDouble(text));
    }
}

void ZvXmlFields::readPoint(const tinyxml2::XMLElement* element, lark::Vec2& field) {
    std::string text;
    if (readText(element, text)) {
        field = ZvCatalogParser::getPointByStr(text);
    }
}
