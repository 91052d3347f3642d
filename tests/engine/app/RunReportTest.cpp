/*
 * Fills the run report with single fields and array entries, then parses its JSON to check order
 * and values. The list of missing assets is not set on the report: toJson takes it from the
 * MissingAssets singleton and puts it last.
 */
#include "engine/app/RunReport.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstddef>

#include "engine/base/MissingAssets.h"

namespace {

TEST(RunReport, FieldsKeepTheirOrderArraysGrowAndMissingAssetsComeLast) {
    lark::RunReport& report = lark::RunReport::getInstance();
    // Both objects are shared by the whole process, so anything reported earlier would show up in
    // this JSON.
    report.clear();
    lark::MissingAssets::getInstance().clear();
    report.set("frames", 0);
    report.set("seed", -3L);
    size_t count = 2;
    // The first append creates the array and the next adds to it; the entries need not have the
    // same keys.
    report.appendToArray("battles", lark::ValueMap{{"stage", 3}, {"won", true}, {"arrows", count}});
    report.appendToArray("battles", lark::ValueMap{{"stage", 4}, {"ratio", 0.5}, {"who", "bob"}});
    report.set("frames", 90);  // set again: keeps its place
    lark::MissingAssets::getInstance().report("a.png");
    // Reported twice on purpose: the list names an asset once.
    lark::MissingAssets::getInstance().report("a.png");

    std::string json = report.toJson();
    EXPECT_LT(json.find("\"frames\""), json.find("\"seed\""));
    EXPECT_LT(json.find("\"seed\""), json.find("\"battles\""));
    EXPECT_LT(json.find("\"battles\""), json.find("\"missing_assets\""));
    rapidjson::Document doc;
    doc.Parse(json.c_str());
    ASSERT_TRUE(doc.IsObject()) << json;
    EXPECT_EQ(doc["frames"].GetInt(), 90);
    EXPECT_EQ(doc["seed"].GetInt(), -3);
    ASSERT_EQ(doc["battles"].Size(), 2u);
    EXPECT_EQ(doc["battles"][0]["arrows"].GetInt(), 2);
    EXPECT_TRUE(doc["battles"][0]["won"].GetBool());
    EXPECT_DOUBLE_EQ(doc["battles"][1]["ratio"].GetDouble(), 0.5);
    EXPECT_STREQ(doc["battles"][1]["who"].GetString(), "bob");
    ASSERT_EQ(doc["missing_assets"].Size(), 1u);
    EXPECT_STREQ(doc["missing_assets"][0].GetString(), "a.png");
    report.clear();
}

}  // namespace
