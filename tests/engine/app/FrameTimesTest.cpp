/*
 * Feeds made-up frame times into a log of the scenes shown and checks the figures it gives back
 * for each showing. The frames between one beginScene and the next form an entry, and toValue
 * returns the entries in the order they began, so a scene shown twice has two. A second test
 * checks the percentile function by itself.
 */
#include "engine/app/FrameTimes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const lark::ValueMap& entry(const lark::ValueVector& shown, size_t index) {
    return shown.at(index).asValueMap();
}

TEST(FrameTimes, EachSceneShownGetsItsOwnFiguresAndItsFirstFrameStandsApart) {
    lark::FrameTimes times;
    times.beginScene("Splash");
    times.addFrame(40, false);  // opening the scene
    for (double ms : {10.0, 12.0, 30.0, 11.0}) {
        times.addFrame(ms, false);
    }
    // These 25 ms count among Splash's 6 frames but stay out of its other figures: with them p50
    // would be 12 and over_20ms 2. They are carried over to Menu, whose first_ms becomes 25 + 5 =
    // 30.
    times.addFrame(25, true);  // builds the menu: part of the menu's first frame
    times.beginScene("Menu");
    times.addFrame(5, false);
    times.addFrame(16, false);
    times.beginScene("Splash");  // shown again: a second entry
    times.addFrame(9, false);

    lark::ValueVector shown = times.toValue();
    ASSERT_EQ(shown.size(), 3u);
    const lark::ValueMap& splash = entry(shown, 0);
    EXPECT_EQ(splash.at("scene").asString(), "Splash");
    EXPECT_EQ(splash.at("frames").asInt(), 6) << "the frame that built the menu ran here";
    EXPECT_DOUBLE_EQ(splash.at("first_ms").asDouble(), 40);
    EXPECT_DOUBLE_EQ(splash.at("p50_ms").asDouble(), 11);
    EXPECT_DOUBLE_EQ(splash.at("p99_ms").asDouble(), 30);
    EXPECT_DOUBLE_EQ(splash.at("max_ms").asDouble(), 30);
    EXPECT_EQ(splash.at("over_20ms").asInt(), 1) << "the opening frame is not counted";

    const lark::ValueMap& menu = entry(shown, 1);
    EXPECT_EQ(menu.at("frames").asInt(), 2);
    EXPECT_DOUBLE_EQ(menu.at("first_ms").asDouble(), 30) << "the frame that built it and its own";
    EXPECT_DOUBLE_EQ(menu.at("max_ms").asDouble(), 16);
    EXPECT_EQ(menu.at("over_20ms").asInt(), 0);
    EXPECT_LE(splash.at("start_ms").asDouble(), menu.at("start_ms").asDouble());

    const lark::ValueMap& again = entry(shown, 2);
    EXPECT_EQ(again.at("frames").asInt(), 1);
    EXPECT_DOUBLE_EQ(again.at("max_ms").asDouble(), 0) << "no frames after the first";
}

TEST(FrameTimes, PercentilesTakeTheNearestRank) {
    std::vector<double> hundred;
    // Filled from high to low, so percentile has to order the values itself.
    for (int i = 100; i >= 1; --i) {
        hundred.push_back(i);
    }
    struct Case {
        std::vector<double> values;
        double percent;
        double expected;
    };
    // The rank is the percentage of the count, rounded up: 50% of 3 values is 1.5, so the 2nd
    // smallest, and 99% of 4 is 3.96, so the 4th. An empty list gives 0.
    const std::vector<Case> cases = {
        {{}, 50, 0},           {{7}, 50, 7},          {{7}, 99, 7},      {{3, 1, 2}, 50, 2},
        {{1, 2, 3, 4}, 50, 2}, {{1, 2, 3, 4}, 99, 4}, {hundred, 99, 99}, {hundred, 50, 50},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(lark::FrameTimes::percentile(c.values, c.percent), c.expected)
            << c.values.size() << " values, " << c.percent << "%";
    }
}

}  // namespace
