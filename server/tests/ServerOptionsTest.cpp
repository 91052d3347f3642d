// meadow-leaderboard's command line as operators write it.
#include "server/ServerOptions.h"

#include <gtest/gtest.h>

#include <CLI/CLI.hpp>

#include "tests/support/ScopedEnv.h"

namespace {

TEST(ServerOptions, TheBasePathGetsTheSlashesTheGamesAddressesHave) {
    const std::pair<const char*, const char*> cases[] = {
        {"/Game/", "/Game/"}, {"/Game", "/Game/"}, {"Game", "/Game/"},
        {"Game/", "/Game/"},  {"", "/"},           {"/", "/"},
        {"/a/b", "/a/b/"},
    };
    for (const auto& [given, served] : cases) {
        ServerOptions options;
        CLI::App cli;
        ServerOptions::registerOptions(cli, options);
        std::vector<std::string> args = {"--base-path", given};
        std::reverse(args.begin(), args.end());  // CLI11 takes them last first
        ASSERT_NO_THROW(cli.parse(args)) << given;
        EXPECT_EQ(options.http.basePath, served) << given;
    }
}

TEST(ServerOptions, TheDefaultDatabaseFollowsAnAbsoluteDataHomeOnly) {
    ScopedEnv home("HOME", "/home/keeper");
    {
        ScopedEnv data("XDG_DATA_HOME", "/srv/data");
        EXPECT_EQ(ServerOptions::defaultDatabase(), "/srv/data/meadow-leaderboard/leaderboard.db");
    }
    ScopedEnv data("XDG_DATA_HOME", "data");  // relative: invalid, as if unset
    EXPECT_EQ(ServerOptions::defaultDatabase(),
              "/home/keeper/.local/share/meadow-leaderboard/leaderboard.db");
}

}  // namespace
