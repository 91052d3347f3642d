/*
 * Pins down how a Value converts between its kinds, how numbers outside the integer range are
 * clamped, and that copies share nothing. The conversion tests walk tables that pair one Value
 * with the result expected from each accessor, so a new case is one more row.
 */
#include "engine/base/Value.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

using lark::Value;

TEST(Value, ConversionsBetweenKindsNeverFail) {
    struct Case {
        Value value;
        int asInt;
        double asDouble;
        bool asBool;
        std::string asString;
    };
    // Text is read by what it spells: "12" gives 12 and true, "0" gives false, and "true" is true
    // yet 0 as a number. A vector has no scalar reading and gives the zero values.
    const Case cases[] = {
        {Value(), 0, 0.0, false, ""},
        {Value(true), 1, 1.0, true, "true"},
        {Value(-7), -7, -7.0, true, "-7"},
        {Value(2.75), 2, 2.75, true, "2.75"},
        {Value("12"), 12, 12.0, true, "12"},
        {Value("0"), 0, 0.0, false, "0"},
        {Value("true"), 0, 0.0, true, "true"},
        {Value("archer"), 0, 0.0, false, "archer"},
        {Value(lark::ValueVector{Value(1)}), 0, 0.0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asString);
        EXPECT_EQ(c.value.asInt(), c.asInt);
        EXPECT_DOUBLE_EQ(c.value.asDouble(), c.asDouble);
        EXPECT_EQ(c.value.asBool(), c.asBool);
        EXPECT_EQ(c.value.asString(), c.asString);
    }
    // The same holds for containers: a number asked for a map gives an empty one.
    EXPECT_TRUE(Value(3).asValueMap().empty());
}

TEST(Value, NumbersBeyondTheIntegersReadAsTheNearestEnd) {
    // Read from property lists that anyone may edit: a direct conversion would be undefined.
    struct Case {
        Value value;
        int asInt;
        int64_t asInt64;
    };
    // 9223372036854775808.0 is 2^63, one past INT64_MAX. INT64_MAX itself rounds up to that
    // double, so a range check using only "greater than" would miss it. 4294967297 is 2^32 + 1,
    // which would become 1 if merely cut to 32 bits.
    const Case cases[] = {
        {Value(1e300), INT_MAX, INT64_MAX},
        {Value(-1e300), INT_MIN, INT64_MIN},
        {Value(9223372036854775808.0), INT_MAX, INT64_MAX},
        {Value(std::nan("")), 0, 0},
        {Value(std::numeric_limits<double>::infinity()), INT_MAX, INT64_MAX},
        {Value(4294967297LL), INT_MAX, 4294967297LL},
        {Value(-4294967297LL), INT_MIN, -4294967297LL},
        {Value("99999999999999999999"), INT_MAX, INT64_MAX},
        {Value(-2.5), -2, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.asString());
        EXPECT_EQ(c.value.asInt(), c.asInt);
        EXPECT_EQ(c.value.asInt64(), c.asInt64);
    }
}

TEST(Value, CopiesAreDeep) {
    Value original(lark::ValueMap{{"list", Value(lark::ValueVector{Value(1), Value(2)})}});
    Value copy = original;
    // The copy is changed at two depths, inside the nested list and in the outer map, so sharing
    // at either level would show in the original.
    copy.asValueMap()["list"].asValueVector().push_back(Value(3));
    copy.asValueMap()["extra"] = Value("x");
    EXPECT_EQ(original.asValueMap().at("list").asValueVector().size(), 2u);
    EXPECT_FALSE(original.asValueMap().contains("extra"));
    EXPECT_NE(copy, original);
    copy = original;
    EXPECT_EQ(copy, original);
}

}  // namespace
