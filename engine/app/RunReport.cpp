/*
 * Keeps named fields in the order they were first set and turns them into one JSON object. Changes
 * go through slot, which finds a field or creates it, while get only looks and creates nothing.
 * toJson writes the fields with the recursive writeValue and adds the missing-asset list after
 * them, and writeToFile puts that same text in a file.
 */
#include "engine/app/RunReport.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <fstream>

#include "engine/base/MissingAssets.h"

namespace lark {

namespace {
using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

// Calls itself for the items of arrays and maps, so nesting may go to any depth. Each case writes
// exactly one JSON value, which the writer expects after a key.
void writeValue(Writer& writer, const Value& value) {
    switch (value.getType()) {
        case Value::Type::NONE:
            writer.Null();
            break;
        case Value::Type::BOOLEAN:
            writer.Bool(value.asBool());
            break;
        case Value::Type::INTEGER:
            writer.Int64(value.asInt64());
            break;
        case Value::Type::DOUBLE:
            writer.Double(value.asDouble());
            break;
        case Value::Type::STRING: {
            std::string text = value.asString();
            // Passing the length keeps text after an embedded zero byte, where a plain C string
            // would end.
            writer.String(text.c_str(), rapidjson::SizeType(text.size()));
            break;
        }
        case Value::Type::VECTOR:
            writer.StartArray();
            for (const Value& item : value.asValueVector()) {
                writeValue(writer, item);
            }
            writer.EndArray();
            break;
        case Value::Type::MAP:
            writer.StartObject();
            for (const auto& [key, item] : value.asValueMap()) {
                writer.Key(key.c_str(), rapidjson::SizeType(key.size()));
                writeValue(writer, item);
            }
            writer.EndObject();
            break;
    }
}
}  // namespace

RunReport& RunReport::getInstance() {
    static RunReport report;
    return report;
}

// The returned reference is good only until another field is created, since growing the vector may
// move its entries.
Value& RunReport::slot(const std::string& key) {
    for (auto& [name, value] : fields_) {
        if (name == key) {
            return value;
        }
    }
    fields_.emplace_back(key, Value());
    return fields_.back().second;
}

void RunReport::set(const std::string& key, const Value& value) {
    slot(key) = value;
}

void RunReport::appendToArray(const std::string& key, const Value& value) {
    slot(key).asValueVector().push_back(value);
}

const Value& RunReport::get(const std::string& key) const {
    for (const auto& [name, value] : fields_) {
        if (name == key) {
            return value;
        }
    }
    // An unknown key gives a reference to the shared null value, so nothing dangles and fields_
    // stays unchanged.
    return Value::Null;
}

std::string RunReport::toJson() const {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.SetIndent(' ', 2);
    writer.StartObject();
    for (const auto& [key, value] : fields_) {
        writer.Key(key.c_str(), rapidjson::SizeType(key.size()));
        writeValue(writer, value);
    }
    ValueVector missing;
    for (const std::string& name : MissingAssets::getInstance().getNames()) {
        missing.emplace_back(name);
    }
    // Read from the list when the text is made, so the key is written even when nothing is
    // missing, and clear() does not empty it.
    writer.Key("missing_assets");
    writeValue(writer, Value(std::move(missing)));
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

bool RunReport::writeToFile(const std::string& path) const {
    std::ofstream out(path, std::ios::trunc);
    out << toJson();
    // The flush comes before the stream's state is read, so a path that did not open or a write
    // that failed gives false.
    return bool(out.flush());
}

void RunReport::clear() {
    fields_.clear();
}

}  // namespace lark
