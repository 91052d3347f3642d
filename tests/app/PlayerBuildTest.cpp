// ./play.sh configures the game alone: that configuration must need none of the packages only
// the tests, benchmarks and the leaderboard service use, which a player's machine lacks
// (tools/deps.sh player installs without them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/TempFolder.h"

namespace {

// CMake refuses a REQUIRED lookup of a package it was told to treat as missing.
const std::string DEVELOPER_PACKAGES_MISSING =
    " -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON"
    " -DCMAKE_DISABLE_FIND_PACKAGE_PostgreSQL=ON";

int configure(const TempFolder& temp, const std::string& options) {
    const std::string command = std::string("'") + MEADOW_CMAKE + "' -S '" + MEADOW_SOURCE_DIR +
                                "' -B '" + temp.file("build") + "' -G Ninja" + options +
                                DEVELOPER_PACKAGES_MISSING + " >'" + temp.file("configure.log") +
                                "' 2>&1";
    return std::system(command.c_str());
}

TEST(PlayerBuild, TheGameAloneConfiguresWithoutTheDevelopersPackages) {
    TempFolder temp;
    ASSERT_EQ(configure(temp,
                        " -DMEADOW_BUILD_TESTS=OFF -DMEADOW_BUILD_BENCH=OFF"
                        " -DMEADOW_BUILD_SERVER=OFF"),
              0)
        << temp.read("configure.log");
    const std::string ninja = temp.read("build/build.ninja");
    EXPECT_NE(ninja.find("bin/meadow-archer:"), std::string::npos);
    EXPECT_EQ(ninja.find("bin/meadow_tests:"), std::string::npos);
    EXPECT_EQ(ninja.find("bin/meadow-leaderboard:"), std::string::npos);
}

TEST(PlayerBuild, TheServiceAndTheTestsStillAskForTheirPackages) {
    for (const char* options :
         {" -DMEADOW_BUILD_TESTS=OFF -DMEADOW_BUILD_BENCH=OFF",      // the service: PostgreSQL
          " -DMEADOW_BUILD_BENCH=OFF -DMEADOW_BUILD_SERVER=OFF"}) {  // the tests: GoogleTest
        TempFolder temp;
        EXPECT_NE(configure(temp, options), 0) << options;
    }
}

}  // namespace
