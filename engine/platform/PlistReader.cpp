/*
 * Parses the XML with tinyxml2, then walks the elements recursively to build a Value tree.
 * parseElement picks the conversion by tag name, and parseDict and parseArray call it back for
 * their children.
 */
#include "engine/platform/PlistReader.h"

#include <tinyxml2.h>

#include <cstdlib>
#include <cstring>

namespace lark {

namespace {
const char* textOf(const tinyxml2::XMLElement* element) {
    // GetText gives null for an empty element, which the string functions used here can't take.
    const char* text = element->GetText();
    return text ? text : "";
}

Value parseElement(const tinyxml2::XMLElement* element);

Value parseDict(const tinyxml2::XMLElement* dict) {
    ValueMap map;
    for (const auto* key = dict->FirstChildElement("key"); key;
         key = key->NextSiblingElement("key")) {
        // The value is whatever element follows the key. In key a, key b, integer 3, a is skipped
        // and b becomes 3. A repeated key keeps its last value.
        const tinyxml2::XMLElement* value = key->NextSiblingElement();
        if (!value || std::strcmp(value->Name(), "key") == 0) {
            continue;  // a key without a value: skipped rather than guessed
        }
        map[textOf(key)] = parseElement(value);
    }
    return Value(std::move(map));
}

Value parseArray(const tinyxml2::XMLElement* array) {
    ValueVector vector;
    for (const auto* item = array->FirstChildElement(); item; item = item->NextSiblingElement()) {
        vector.push_back(parseElement(item));
    }
    return Value(std::move(vector));
}

Value parseElement(const tinyxml2::XMLElement* element) {
    const char* name = element->Name();
    if (std::strcmp(name, "dict") == 0) {
        return parseDict(element);
    }
    if (std::strcmp(name, "array") == 0) {
        return parseArray(element);
    }
    if (std::strcmp(name, "integer") == 0) {
        // Reading stops at the first non-digit: "12x" gives 12, and text without digits gives 0.
        return Value(std::strtoll(textOf(element), nullptr, 10));
    }
    if (std::strcmp(name, "real") == 0) {
        return Value(std::atof(textOf(element)));
    }
    if (std::strcmp(name, "true") == 0) {
        return Value(true);
    }
    if (std::strcmp(name, "false") == 0) {
        return Value(false);
    }
    return Value(textOf(element));  // string, date, data
}
}  // namespace

Value PlistReader::parse(const std::string& xml) {
    tinyxml2::XMLDocument document;
    if (xml.empty() || document.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        return Value();
    }
    const tinyxml2::XMLElement* root = document.RootElement();
    // The plist wrapper is optional: a bare dict or array root is parsed directly, and an empty
    // plist gives a null Value.
    if (root && std::strcmp(root->Name(), "plist") == 0) {
        root = root->FirstChildElement();
    }
    return root ? parseElement(root) : Value();
}

}  // namespace lark
