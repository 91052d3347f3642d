/*
 * Checks the text tables and the integer formatter they rely on. StringTable is built from two
 * callbacks, one giving the current language and one turning a file name into a value map, so the
 * tests can switch language and log loads without touching real files. Text flows from loader to
 * table to getter, and the formatted getter passes it through the integer formatter, which hands a
 * format back untouched when it does not fit the values.
 */
#include "data/StringTable.h"

#include <gtest/gtest.h>

#include "data/ZvLanguage.h"
#include "data/ZvSafeFormat.h"

namespace {

lark::ValueMap tableFor(const std::string& file) {
    if (file == "Rc.plist") {
        return {{"rs_stat_str", lark::Value("Strength +%d")}, {"rs_count", lark::Value(12)}};
    }
    if (file == "Rc_cn.plist") {
        return {{"rs_stat_str", lark::Value("力量 +%d")}};
    }
    if (file == "St.plist") {
        return {{"a", lark::Value("first")}, {"b", lark::Value("second")}};
    }
    return {};
}

TEST(StringTableTest, FollowsThePlayersLanguageAtTheNextRead) {
    int language = LANGUAGE_ENGLISH;
    std::vector<std::string> loaded;
    // Both callbacks capture by reference: changing language later is all it takes to switch
    // tables, and loaded records each file request in order.
    StringTable table([&language] { return language; },
                      [&loaded](const std::string& file) {
                          loaded.push_back(file);
                          return tableFor(file);
                      });
    EXPECT_EQ(table.getRC("rs_stat_str"), "Strength +%d");
    EXPECT_EQ(table.getRC("rs_count"), "12");
    EXPECT_EQ(table.getRC("rs_missing"), "");
    EXPECT_EQ(table.getFormattedRC("rs_stat_str", {7}), "Strength +7");
    EXPECT_EQ(table.getFormattedRC("rs_stat_str", {7, 8}), "Strength +%d");
    // Only getRC has run so far, yet both files were requested, once each: the first read loads
    // the pair and later reads reuse it.
    EXPECT_EQ(loaded, (std::vector<std::string>{"Rc.plist", "St.plist"}));

    language = LANGUAGE_CHINESE;
    EXPECT_EQ(table.getRC("rs_stat_str"), "力量 +%d");
    EXPECT_EQ(table.getString("a"), "");  // St_cn.plist is missing: an empty table
    EXPECT_EQ(table.getCurLanguage(), LANGUAGE_CHINESE);

    language = LANGUAGE_JAPANESE;  // the default files
    EXPECT_EQ(table.getString("a"), "first");
    EXPECT_EQ(loaded.back(), "St.plist");
    // Three languages times two files make six loads; repeated reads in one language add none.
    EXPECT_EQ(loaded.size(), 6u);
}

TEST(StringTableTest, RandomStringsComeFromTheTable) {
    StringTable table([] { return LANGUAGE_ENGLISH; }, tableFor);
    for (int i = 0; i < 20; ++i) {
        std::string pick = table.getRandomString();
        EXPECT_TRUE(pick == "first" || pick == "second") << pick;
    }
    StringTable empty([] { return LANGUAGE_CHINESE; }, tableFor);
    EXPECT_EQ(empty.getRandomString(), "");
}

TEST(SafeFormatTest, FormatsOnlyExactIntegerConversions) {
    // Expected equals format wherever the conversion is refused, so a refusal shows the raw text
    // instead of a partly filled one.
    struct {
        const char* format;
        std::initializer_list<int> values;
        const char* expected;
    } cases[] = {
        {"Strength +%d", {5}, "Strength +5"},
        {"%d%% off, page %i/%03d", {20, 1, 7}, "20% off, page 1/007"},
        {"no conversion", {}, "no conversion"},
        {"sell for %s coins?", {5}, "sell for %s coins?"},  // a string conversion: shown as is
        {"%n%d", {1}, "%n%d"},
        {"%d and %d", {1}, "%d and %d"},  // fewer values than conversions
        {"%d", {1, 2}, "%d"},             // more values than conversions
        {"%*d", {3}, "%*d"},
        {"%ld", {3}, "%ld"},
        {"50%", {}, "50%"},
        {"%123456789d", {1}, "%123456789d"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZvSafeFormat::formatInts(c.format, c.values), c.expected) << c.format;
    }
}

}  // namespace
