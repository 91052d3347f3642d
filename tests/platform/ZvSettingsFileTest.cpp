/*
 * Checks where the leaderboard address comes from: the option wins over the settings file, and the
 * file over the built-in address. It also checks which texts are accepted as service addresses at
 * all, the rule that sends a bad value in the file back to the built-in one.
 */
#include "platform/ZvSettingsFile.h"

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"

namespace {

const std::string BUILT_IN = "http://leaderboard.example.invalid/Game/";

TEST(ZvSettingsFile, TheLeaderboardComesFromTheOptionThenTheFileThenTheBuild) {
    TempFolder temp;
    const std::string path = temp.file("settings.ini");
    struct Case {
        const char* what;
        std::string option;
        std::string file;  // empty: no file
        std::string expected;
    };
    // A final slash is added when missing, so ".../Game" becomes ".../Game/". The CRLF case shows
    // that the carriage return is not kept as part of the address.
    const Case cases[] = {
        {"nothing set", "", "", BUILT_IN},
        {"the option", "http://127.0.0.1:8765/Game/", "leaderboard = http://10.0.0.9/Game/\n",
         "http://127.0.0.1:8765/Game/"},
        {"the file", "", "# my board\n\nleaderboard = http://10.0.0.9:8765/Game/\n",
         "http://10.0.0.9:8765/Game/"},
        {"the file, unspaced, CRLF", "", "leaderboard=https://board.example.org/Game/\r\n",
         "https://board.example.org/Game/"},
        {"a slash added", "http://127.0.0.1:8765/Game", "", "http://127.0.0.1:8765/Game/"},
        {"not an address in the file", "", "leaderboard = ftp://x/\n", BUILT_IN},
        {"an empty value", "", "leaderboard =\n", BUILT_IN},
        {"a commented line", "", "# leaderboard = http://10.0.0.9/Game/\n", BUILT_IN},
        {"another key", "", "board = http://10.0.0.9/Game/\n", BUILT_IN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty `file` means no file rather than an empty one, so whatever the case before
        // wrote is removed first.
        std::remove(path.c_str());
        if (!c.file.empty()) {
            temp.write("settings.ini", c.file);
        }
        EXPECT_EQ(ZvSettingsFile::leaderboardUrl(c.option, path, BUILT_IN), c.expected);
    }
}

TEST(ZvSettingsFile, OnlyHttpAddressesWithAHostAreServiceUrls) {
    for (const char* good :
         {"http://127.0.0.1:8765/Game/", "https://a.example/Game/", "http://a"}) {
        EXPECT_TRUE(ZvSettingsFile::isServiceUrl(good)) << good;
    }
    for (const char* bad :
         {"", "http://", "http:///Game/", "127.0.0.1:8765", "file:///etc/x", "HTTP//a"}) {
        EXPECT_FALSE(ZvSettingsFile::isServiceUrl(bad)) << bad;
    }
}

}  // namespace
