/*
 * Holds one value of a type chosen at run time and converts it to the type the caller asks for.
 * Constructors set a type tag and the one matching field; the conversions switch on that tag and
 * fall back to zero, false or an empty string when there is nothing to convert. Nested vectors and
 * maps sit behind owning pointers, so copying a value copies the whole tree below it, while moving
 * hands the pointers over.
 */
#include "engine/base/Value.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace lark {

const Value Value::Null;

namespace {
// The const accessors return references, so other types need an empty container that outlives the
// call.
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;

// A double converted directly beyond the range of the integer (or NaN) is undefined: it reads
// as the nearest end instead, NaN as 0. 2^63 is exactly a double; INT64_MAX is not.
int64_t saturatedInt64(double value) {
    constexpr double kTwoTo63 = 9223372036854775808.0;
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= kTwoTo63) {
        return INT64_MAX;
    }
    // -2^63 itself fits and is converted; within range the fraction is cut off, so -3.9 reads as
    // -3.
    return value < -kTwoTo63 ? INT64_MIN : int64_t(value);
}
}  // namespace

Value::Value(bool v) : type_(Type::BOOLEAN), bool_(v) {}
Value::Value(int v) : type_(Type::INTEGER), int_(v) {}
Value::Value(unsigned v) : type_(Type::INTEGER), int_(v) {}
Value::Value(long v) : type_(Type::INTEGER), int_(v) {}
Value::Value(long long v) : type_(Type::INTEGER), int_(v) {}
Value::Value(unsigned long v) : type_(Type::INTEGER), int_(int64_t(v)) {}
Value::Value(unsigned long long v) : type_(Type::INTEGER), int_(int64_t(v)) {}
Value::Value(float v) : type_(Type::DOUBLE), double_(v) {}
Value::Value(double v) : type_(Type::DOUBLE), double_(v) {}
// A null pointer becomes an empty string, since building a std::string from null is undefined.
Value::Value(const char* v) : type_(Type::STRING), string_(v ? v : "") {}
Value::Value(std::string v) : type_(Type::STRING), string_(std::move(v)) {}
Value::Value(ValueVector v)
    : type_(Type::VECTOR), vector_(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(ValueMap v) : type_(Type::MAP), map_(std::make_unique<ValueMap>(std::move(v))) {}

Value::Value(const Value& other)
    : type_(other.type_),
      bool_(other.bool_),
      int_(other.int_),
      double_(other.double_),
      string_(other.string_),
      vector_(other.vector_ ? std::make_unique<ValueVector>(*other.vector_) : nullptr),
      map_(other.map_ ? std::make_unique<ValueMap>(*other.map_) : nullptr) {}

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // The full copy comes first because other may sit inside this value, as in v =
        // v.asValueVector()[0], and would be destroyed when the old vector is replaced.
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Value::~Value() = default;

bool Value::asBool() const {
    switch (type_) {
        case Type::BOOLEAN:
            return bool_;
        case Type::INTEGER:
            return int_ != 0;
        case Type::DOUBLE:
            return double_ != 0.0;
        case Type::STRING:
            // The two words must match exactly, case included; otherwise a non-zero leading number
            // counts, so "0.5" and "2x" are true while "yes" and "0" are false.
            return string_ == "true" || string_ == "YES" || std::atof(string_.c_str()) != 0.0;
        default:
            return false;
    }
}

int Value::asInt() const {
    // Beyond the range of an int a number reads as the nearest int, as the save's do.
    return int(std::clamp<int64_t>(asInt64(), INT_MIN, INT_MAX));
}

int64_t Value::asInt64() const {
    switch (type_) {
        case Type::BOOLEAN:
            return bool_ ? 1 : 0;
        case Type::INTEGER:
            return int_;
        case Type::DOUBLE:
            return saturatedInt64(double_);
        case Type::STRING:
            // Parsing stops at the first character that cannot belong to a whole number: "12.7"
            // gives 12.
            return std::strtoll(string_.c_str(), nullptr, 10);
        default:
            return 0;
    }
}

float Value::asFloat() const {
    return float(asDouble());
}

double Value::asDouble() const {
    switch (type_) {
        case Type::BOOLEAN:
            return bool_ ? 1.0 : 0.0;
        case Type::INTEGER:
            return double(int_);
        case Type::DOUBLE:
            return double_;
        case Type::STRING:
            return std::atof(string_.c_str());
        default:
            return 0.0;
    }
}

std::string Value::asString() const {
    switch (type_) {
        case Type::BOOLEAN:
            return bool_ ? "true" : "false";
        case Type::INTEGER:
            return std::to_string(int_);
        case Type::DOUBLE: {
            std::ostringstream out;
            // The stream's default precision keeps six significant digits, so 1234567.0 comes out
            // as 1.23457e+06.
            out << double_;
            return out.str();
        }
        case Type::STRING:
            return string_;
        default:
            return "";
    }
}

const ValueVector& Value::asValueVector() const {
    return vector_ ? *vector_ : kEmptyVector;
}
const ValueMap& Value::asValueMap() const {
    return map_ ? *map_ : kEmptyMap;
}

ValueVector& Value::asValueVector() {
    // Asking a non-const value for a vector turns it into an empty one and drops what it held, so
    // a fresh value can be filled directly.
    if (!vector_) {
        *this = Value(ValueVector{});
    }
    return *vector_;
}

ValueMap& Value::asValueMap() {
    if (!map_) {
        *this = Value(ValueMap{});
    }
    return *map_;
}

bool Value::operator==(const Value& other) const {
    // Types must match before contents count: integer 1 and double 1.0 differ. Vectors and maps
    // then compare element by element through this same operator.
    if (type_ != other.type_) {
        return false;
    }
    switch (type_) {
        case Type::NONE:
            return true;
        case Type::BOOLEAN:
            return bool_ == other.bool_;
        case Type::INTEGER:
            return int_ == other.int_;
        case Type::DOUBLE:
            return double_ == other.double_;
        case Type::STRING:
            return string_ == other.string_;
        case Type::VECTOR:
            return *vector_ == *other.vector_;
        case Type::MAP:
            return *map_ == *other.map_;
    }
    return false;
}

}  // namespace lark
