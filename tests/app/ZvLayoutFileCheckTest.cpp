// The layout files' check against a small folder of broken and sound layouts.
#include "app/ZvLayoutFileCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"

namespace {

class ZvLayoutFileCheckTest : public ::testing::Test {
  protected:
    void SetUp() override {
        files->setAssetsRoot(std::string(MEADOW_TEST_FIXTURES) + "/layout");
        files->setSearchPaths({});
    }
    void TearDown() override {
        files->setAssetsRoot(oldRoot);
        files->setSearchPaths(oldPaths);
    }

    lark::FileUtils* files = lark::FileUtils::getInstance();
    const std::string oldRoot = files->getAssetsRoot();
    const std::vector<std::string> oldPaths = files->getSearchPaths();
};

TEST_F(ZvLayoutFileCheckTest, EveryFaultOfEveryLayoutIsReportedWithItsLine) {
    const std::vector<std::string> found =
        ZvLayoutFileCheck::run(std::string(MEADOW_TEST_FIXTURES) + "/layout", {"ok.png"});
    ASSERT_EQ(found.size(), 12u);
    // A document that is no layout builds nothing: one line says why.
    EXPECT_EQ(found[0].rfind("bad_xml.csb: not XML: ", 0), 0u) << found[0];
    const std::vector<std::string> faulty = {
        "faulty.csb line 4: x=\"ten\" is not a number within +-1000000",
        "faulty.csb line 4: frame \"gone.png\" is in no sprite sheet",
        // left out by the loader with its child, whose missing frame is never shown
        "faulty.csb line 5: no reader for class \"Widget\"",
        "faulty.csb line 8: opacity=\"300\" is not a whole number from 0 to 255",
        "faulty.csb line 8: visible=\"yes\" is not true or false",
        "faulty.csb line 8: color=\"1,2\" is not \"r,g,b\" with each 0 to 255",
        "faulty.csb line 8: font \"nofont.fnt\" not found",
        "faulty.csb line 9: z=\"1.5\" is not a whole number within +-1000000",
        "faulty.csb line 9: callbackType=\"hover\" is not click or touch",
        "faulty.csb line 9: pressed \"missing_on.png\" is in no sprite sheet",
    };
    EXPECT_EQ(std::vector<std::string>(found.begin() + 1, found.end() - 1), faulty);
    EXPECT_EQ(found.back(), "not_a_layout.csb: the document is not a <layout>");
    // good.csb, whose every property reads and every name is there, has no line.
}

}  // namespace
