/*
 * Runs the catalog's text parsers on short hand-written strings: enemy lists, item commands, drop
 * lists, points, numbers and XML node text. Lists use '|' between entries and ',' between fields,
 * and the cases concentrate on entries that are short, empty or malformed. Drop parsing draws from
 * the drand48 family, so those tests seed it first to be repeatable. The list parsers fill a
 * container passed in by the caller.
 */
#include "data/ZvCatalogParser.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cstdlib>

namespace {

// One input string with the entries it must produce. An entry with only an x still counts as
// having a position, with y 0: "3,0.5,20" gives (20, 0).
struct EnemyCase {
    const char* text;
    std::vector<std::tuple<int, float, bool, float, float>> entries;  // role, delay, hasPos, x, y
};

// GoogleTest finds this by argument lookup and prints the input text when a case fails, rather
// than the raw bytes of the struct.
void PrintTo(const EnemyCase& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

class EnemyListTest : public testing::TestWithParam<EnemyCase> {};

// A piece without a comma ends the whole list: in "1,1|stop|2,2" the last entry is never reached,
// so one entry is expected.
TEST_P(EnemyListTest, ParsesEntriesUpToTheFirstWithoutAComma) {
    ZvRefList<ZvEnemyDirectInfo> out;
    ZvCatalogParser::getEnemyInfoListByStr(out, GetParam().text);
    // Fatal on purpose, since the loop below indexes both lists with the same i.
    ASSERT_EQ(out.size(), GetParam().entries.size());
    for (size_t i = 0; i < out.size(); ++i) {
        auto [role, delay, hasPos, x, y] = GetParam().entries[i];
        EXPECT_EQ(out.at(i)->roleId, role) << i;
        EXPECT_FLOAT_EQ(out.at(i)->delay, delay) << i;
        EXPECT_EQ(out.at(i)->hasPos, hasPos) << i;
        EXPECT_FLOAT_EQ(out.at(i)->pos.x, x) << i;
        EXPECT_FLOAT_EQ(out.at(i)->pos.y, y) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EnemyListTest,
                         testing::Values(EnemyCase{"5,2|6,1.5,100,40|",
                                                   {{5, 2, false, 0, 0}, {6, 1.5f, true, 100, 40}}},
                                         EnemyCase{"", {}}, EnemyCase{"7", {}},
                                         EnemyCase{"1,1|stop|2,2", {{1, 1, false, 0, 0}}},
                                         EnemyCase{"3,0.5,20", {{3, 0.5f, true, 20, 0}}},
                                         EnemyCase{"x,y", {{0, 0, false, 0, 0}}}));

TEST(ItemCmdList, TrimsWordsAndFillsMissingNumbersWithZero) {
    ZvRefList<ZvPropsCmdItem> out;
    // The blanks around "att" are dropped, and "tail" has no comma and yields no entry, which
    // leaves three of the four pieces.
    ZvCatalogParser::getItemCmdList(" att ,5|dbl,0|psn,3,10,2|tail", out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out.at(0)->cmd, "att");
    EXPECT_EQ(out.at(0)->value1, 5);
    EXPECT_EQ(out.at(1)->cmd, "dbl");
    EXPECT_EQ(out.at(2)->cmd, "psn");
    EXPECT_EQ(out.at(2)->value1, 3);
    EXPECT_EQ(out.at(2)->value2, 10);
    EXPECT_EQ(out.at(2)->value3, 2);
}

TEST(ItemDrop, DropsOnlyRealItemsWithACount) {
    // A fixed seed makes the fifty rounds draw the same numbers on each run.
    srand48(7);
    for (int round = 0; round < 50; ++round) {
        std::vector<ZvPropsItemGroup> out;
        // -1 is never an item, a count of 0 never drops, a chance of 0 never succeeds.
        ZvCatalogParser::getItemDropByStr(out, "-1,1,1,100|12,0,0,100|13,1,1,0");
        EXPECT_TRUE(out.empty());
    }
}

TEST(ItemDrop, CertainDropsGiveCoinsAndItemsWithTheirCountRange) {
    srand48(11);
    int drops = 0;
    for (int round = 0; round < 50; ++round) {
        std::vector<ZvPropsItemGroup> out;
        ZvCatalogParser::getItemDropByStr(out, "0,5,5,100|12,2,4,100|");
        // Two entries over fifty rounds give at most 100 drops, so the bound of 98 below tolerates
        // two failed draws.
        drops += static_cast<int>(out.size());
        for (const ZvPropsItemGroup& group : out) {
            if (group.itemId == 0) {
                EXPECT_EQ(group.count.getNum(), 5);
            } else {
                EXPECT_EQ(group.itemId, 12);
                EXPECT_GE(group.count.getNum(), 2);
                EXPECT_LE(group.count.getNum(), 4);
            }
        }
    }
    // A chance of 100 fails only for two draws in ten thousand and two.
    EXPECT_GE(drops, 98);
}

TEST(ItemDrop, DrawsCountAndChanceForEveryEntry) {
    // Entries that cannot drop still consume their two draws, so what follows does not shift.
    srand48(3);
    std::vector<ZvPropsItemGroup> withSkipped;
    ZvCatalogParser::getItemDropByStr(withSkipped, "-1,1,1,100|12,1,1000,100");
    srand48(3);
    // These two calls stand for the count and chance draws of the skipped first entry. The
    // generator is then at the same point for item 12 in both runs, and the wide range 1 to 1000
    // makes a shifted sequence very likely to show as a different count.
    lrand48();
    lrand48();
    std::vector<ZvPropsItemGroup> alone;
    ZvCatalogParser::getItemDropByStr(alone, "12,1,1000,100");
    ASSERT_EQ(withSkipped.size(), 1u);
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_EQ(withSkipped[0].count.getNum(), alone[0].count.getNum());
}

TEST(Points, ParseXYAndSkipShortPieces) {
    lark::Vec2 point = ZvCatalogParser::getPointByStr("3.5,-4");
    EXPECT_FLOAT_EQ(point.x, 3.5f);
    EXPECT_FLOAT_EQ(point.y, -4.0f);
    // A single point accepts a missing y as 0, while the array form below drops the piece "ab",
    // which has no comma, and keeps its neighbours in order.
    lark::Vec2 half = ZvCatalogParser::getPointByStr("7");
    EXPECT_FLOAT_EQ(half.x, 7.0f);
    EXPECT_FLOAT_EQ(half.y, 0.0f);

    std::vector<lark::Vec2> points = ZvCatalogParser::getPointArrayByStr("1,2;ab;3.5,4", ';');
    ASSERT_EQ(points.size(), 2u);
    EXPECT_FLOAT_EQ(points[0].x, 1.0f);
    EXPECT_FLOAT_EQ(points[0].y, 2.0f);
    EXPECT_FLOAT_EQ(points[1].x, 3.5f);
    EXPECT_FLOAT_EQ(points[1].y, 4.0f);
}

// Leading blanks are skipped, parsing stops at the first character that does not fit, and text
// without a number, or a null pointer, gives 0. For doubles, "1.5e1x" reads the exponent and stops
// at x.
TEST(Numbers, FollowTheAtoiRule) {
    EXPECT_EQ(ZvCatalogParser::toInt("  42abc"), 42);
    EXPECT_EQ(ZvCatalogParser::toInt("-7"), -7);
    EXPECT_EQ(ZvCatalogParser::toInt("abc"), 0);
    EXPECT_EQ(ZvCatalogParser::toInt(""), 0);
    EXPECT_EQ(ZvCatalogParser::toInt(nullptr), 0);
    EXPECT_DOUBLE_EQ(ZvCatalogParser::toDouble("1.5e1x"), 15.0);
}

TEST(Numbers, BeyondTheLimitAreClampedAndCounted) {
    const int32_t limit = ZvCatalogParser::MAX_NUMBER;
    // The counter is shared and keeps its value between tests, so only the difference is compared.
    // Six conversions follow and five of them are counted.
    const size_t before = ZvCatalogParser::clampedNumbers();
    EXPECT_EQ(ZvCatalogParser::toInt("1000000"), limit);
    EXPECT_EQ(ZvCatalogParser::toInt("2147483647"), limit);
    EXPECT_EQ(ZvCatalogParser::toInt("-99999999999999999999"), -limit);
    EXPECT_DOUBLE_EQ(ZvCatalogParser::toDouble("1e300"), limit);
    EXPECT_DOUBLE_EQ(ZvCatalogParser::toDouble("-inf"), -limit);
    EXPECT_DOUBLE_EQ(ZvCatalogParser::toDouble("nan"), 0.0);
    EXPECT_EQ(ZvCatalogParser::clampedNumbers() - before, 5u);
}

TEST(NodeText, IsTheFirstChildsValueOrEmpty) {
    // Entities are decoded and whitespace is kept, which is why the expected text is " x & y "
    // with its outer blanks.
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    document.Parse("<r><a> x &amp; y </a><b/><c><d>inner</d></c></r>");
    const tinyxml2::XMLElement* root = document.RootElement();
    EXPECT_EQ(ZvCatalogParser::getNodeText(root->FirstChildElement("a")), " x & y ");
    EXPECT_EQ(ZvCatalogParser::getNodeText(root->FirstChildElement("b")), "");
    EXPECT_EQ(ZvCatalogParser::getNodeText(nullptr), "");
}

}  // namespace
