/*
 * Checks how GameOptions picks the default save folder from the environment and how command-line
 * arguments end up in its fields. The parsing test registers the options on a CLI::App, parses an
 * argument array, then reads the results from the same GameOptions object, so that object has to
 * outlive the parse.
 */
#include "app/GameOptions.h"

#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <optional>
#include <string>

#include "tests/support/ScopedEnv.h"

namespace {

TEST(GameOptions, SaveFolderFollowsTheDataHomeThenTheHomeFolder) {
    ScopedEnv home("HOME", "/home/archer");
    {
        ScopedEnv data("XDG_DATA_HOME", "/data");
        EXPECT_EQ(GameOptions::defaultSaveDir(), "/data/meadow-archer/");
    }
    // An empty or relative value counts as no data home, and the path falls back to the one under
    // HOME.
    for (const char* unusable : {"", "data", "./data"}) {
        ScopedEnv data("XDG_DATA_HOME", unusable);
        EXPECT_EQ(GameOptions::defaultSaveDir(), "/home/archer/.local/share/meadow-archer/")
            << "XDG_DATA_HOME=" << unusable;
    }
    ScopedEnv data("XDG_DATA_HOME", std::nullopt);
    EXPECT_EQ(GameOptions::defaultSaveDir(), "/home/archer/.local/share/meadow-archer/");
}

TEST(GameOptions, ParsesTheRunOptions) {
    GameOptions options;
    CLI::App cli;
    GameOptions::registerOptions(cli, options);
    const char* argv[] = {"meadow-archer", "--headless", "--fast",       "--frames", "120",
                          "--seed",        "-7",         "--screenshot", "5:a.png",  "--screenshot",
                          "9:b.png",       "--window",   "480x854"};
    // The first element is the program's name and is not parsed as an option.
    cli.parse(int(std::size(argv)), argv);
    EXPECT_TRUE(options.headless);
    EXPECT_TRUE(options.fast);
    EXPECT_EQ(options.frames, 120u);
    EXPECT_TRUE(options.hasSeed);
    EXPECT_EQ(options.seed, -7);
    // A repeated --screenshot adds to the list, in the order given.
    EXPECT_EQ(options.screenshots, (std::vector<std::string>{"5:a.png", "9:b.png"}));
    EXPECT_EQ(options.window, "480x854");

    GameOptions defaults;
    CLI::App plain;
    GameOptions::registerOptions(plain, defaults);
    const char* none[] = {"meadow-archer"};
    plain.parse(1, none);
    EXPECT_FALSE(defaults.hasSeed) << "without --seed the seed comes from the clock";
}

}  // namespace
