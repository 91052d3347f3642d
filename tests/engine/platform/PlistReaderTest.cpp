/*
 * Reads property lists from fixture files and from text in the test, and checks the values that
 * come out. Parsing text gives a single Value, null when the text is broken; reading a file gives
 * a map, empty when the file is broken or missing.
 */
#include "engine/platform/PlistReader.h"

#include <gtest/gtest.h>

#include "engine/platform/FileUtils.h"

namespace {

using lark::Value;

TEST(PlistReader, ReadsEveryValueTypeAndNesting) {
    lark::ValueMap map = lark::FileUtils::getInstance()->getValueMapFromFile(MEADOW_TEST_FIXTURES
                                                                             "/plist/types.plist");
    // Stops here if the fixture was not read, as indexing an empty map would only add blank
    // values.
    ASSERT_FALSE(map.empty());
    EXPECT_EQ(map["name"].asString(), "Meadow & Hill");
    EXPECT_EQ(map["count"].getType(), Value::Type::INTEGER);
    EXPECT_EQ(map["count"].asInt(), -42);
    EXPECT_DOUBLE_EQ(map["ratio"].asDouble(), 0.375);
    EXPECT_TRUE(map["enabled"].asBool());
    // The type is checked too, so that a false read from the file is told from a value that merely
    // converts to false.
    EXPECT_EQ(map["hidden"].getType(), Value::Type::BOOLEAN);
    EXPECT_FALSE(map["hidden"].asBool());
    EXPECT_EQ(map["empty"].asString(), "");

    const lark::ValueVector& list = map["list"].asValueVector();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].asInt(), 1);
    EXPECT_EQ(list[1].asString(), "two");
    EXPECT_DOUBLE_EQ(list[2].asValueMap().at("three").asDouble(), 3.5);
    EXPECT_EQ(map["nested"].asValueMap().at("inner").asValueMap().at("deep").asString(), "yes");
}

TEST(PlistReader, MalformedOrMissingTextGivesNothing) {
    EXPECT_TRUE(lark::PlistReader::parse("").isNull());
    // Text cut off before its closing tags gives null, not the part read so far.
    EXPECT_TRUE(lark::PlistReader::parse("<plist><dict><key>a</key>").isNull());
    EXPECT_TRUE(lark::FileUtils::getInstance()
                    ->getValueMapFromFile(MEADOW_TEST_FIXTURES "/plist/malformed.plist")
                    .empty());
    EXPECT_TRUE(lark::FileUtils::getInstance()->getValueMapFromFile("no/such/file.plist").empty());
}

TEST(PlistReader, RootArrayAndKeyWithoutValue) {
    Value root = lark::PlistReader::parse(
        "<plist><array><string>a</string><integer>7</integer></array></plist>");
    ASSERT_EQ(root.asValueVector().size(), 2u);
    EXPECT_EQ(root.asValueVector()[1].asInt(), 7);

    // A key followed by another key has no value and is dropped; the string goes to the key right
    // before it.
    Value dict = lark::PlistReader::parse(
        "<plist><dict><key>lonely</key><key>kept</key><string>v</string></dict></plist>");
    EXPECT_FALSE(dict.asValueMap().contains("lonely"));
    EXPECT_EQ(dict.asValueMap().at("kept").asString(), "v");
}

}  // namespace
