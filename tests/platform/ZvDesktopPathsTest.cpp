/*
 * Checks how the desktop build picks its folders: the candidate list for assets, the choice among
 * those candidates, the folder of the running binary, and the places for settings and saves. The
 * candidate list takes its whole input as arguments, so its table needs no environment, while the
 * settings and save tests set HOME and the XDG variables through ScopedEnv objects that live for
 * one case or one test.
 */
#include "platform/ZvDesktopPaths.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/GameOptions.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

namespace {

using Folders = std::vector<std::string>;

TEST(ZvDesktopPaths, AssetsAreSoughtBesideTheProgramThenInTheDataFoldersThenInTheSourceTree) {
    TempFolder temp;
    // The same path is passed as the build folder in each case but is the program folder in just
    // one of them. That match is what moves /src/assets ahead of the data folders there.
    const std::string build = temp.file("build/bin");
    std::filesystem::create_directories(build);
    struct Case {
        const char* why;
        std::string exeDir;
        const char* dataDirs;
        Folders expected;
    };
    // The program's candidate swaps the last folder of `exeDir` for share: /opt/game/bin gives
    // /opt/game/share/meadow-archer. Repeats are kept, so /usr/bin with the default data folders
    // lists /usr/share/meadow-archer twice. "rel::/c" splits into "rel", an empty entry and "/c",
    // and only the absolute one yields a candidate.
    const Case cases[] = {
        {"installed",
         "/opt/game/bin",
         "/a:/b",
         {"/opt/game/share/meadow-archer", "/a/meadow-archer", "/b/meadow-archer", "/src/assets"}},
        {"no data folders named: the XDG default",
         "/usr/bin",
         nullptr,
         {"/usr/share/meadow-archer", "/usr/local/share/meadow-archer", "/usr/share/meadow-archer",
          "/src/assets"}},
        {"empty is unset",
         "/usr/bin",
         "",
         {"/usr/share/meadow-archer", "/usr/local/share/meadow-archer", "/usr/share/meadow-archer",
          "/src/assets"}},
        {"relative and empty entries are skipped",
         "/opt/bin",
         "rel::/c",
         {"/opt/share/meadow-archer", "/c/meadow-archer", "/src/assets"}},
        {"the build's own program prefers its source tree",
         build,
         "/a",
         {temp.file("build/share/meadow-archer"), "/src/assets", "/a/meadow-archer",
          "/src/assets"}},
        {"program folder unknown", "", "/a", {"/a/meadow-archer", "/src/assets"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZvDesktopPaths::assetCandidates(c.exeDir, c.dataDirs, build, "/src/assets"),
                  c.expected)
            << c.why;
    }
}

TEST(ZvDesktopPaths, TheFirstFolderHoldingTheCatalogWinsElseTheLast) {
    TempFolder temp;
    std::filesystem::create_directories(temp.file("empty"));
    std::filesystem::create_directories(temp.file("one"));
    std::filesystem::create_directories(temp.file("two"));
    // A folder counts as holding the assets once md.dat is in it; merely existing, as `empty`
    // does, is not enough.
    temp.write("one/md.dat", "<stages/>");
    temp.write("two/md.dat", "<stages/>");
    const std::string empty = temp.file("empty"), one = temp.file("one"), two = temp.file("two");
    EXPECT_EQ(ZvDesktopPaths::firstWithAssets({empty, "/nowhere", one, two}), one);
    // With no match the last candidate is returned even though it does not exist, so the caller
    // still has a path to name. Only an empty list gives an empty string.
    EXPECT_EQ(ZvDesktopPaths::firstWithAssets({empty, "/nowhere"}), "/nowhere");
    EXPECT_EQ(ZvDesktopPaths::firstWithAssets({}), "");
}

TEST(ZvDesktopPaths, TheProgramFolderIsThatOfTheRunningBinary) {
    const std::string dir = ZvDesktopPaths::executableDir();
    ASSERT_FALSE(dir.empty());
    // Ties the test to its program's name: the binary has to be built as meadow_tests, or this
    // fails with a correct folder.
    EXPECT_TRUE(std::filesystem::exists(dir + "/meadow_tests")) << dir;
}

TEST(ZvDesktopPaths, SettingsFollowTheConfigHomeThenTheHomeFolder) {
    ScopedEnv home("HOME", "/home/archer");
    {
        ScopedEnv config("XDG_CONFIG_HOME", "/cfg");
        EXPECT_EQ(ZvDesktopPaths::configDir(), "/cfg/meadow-archer/");
    }
    // An empty or relative value counts as unset, so both fall back to .config under HOME.
    for (const char* unusable : {"", "relative/cfg"}) {
        ScopedEnv config("XDG_CONFIG_HOME", unusable);
        EXPECT_EQ(ZvDesktopPaths::configDir(), "/home/archer/.config/meadow-archer/") << unusable;
    }
    ScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
    EXPECT_EQ(ZvDesktopPaths::configDir(), "/home/archer/.config/meadow-archer/");
}

// Without a usable HOME the save and the settings stay in the account's home: a fallback to the
// working folder put a fresh save wherever the game was started from, and the next start from
// elsewhere found none.
TEST(ZvDesktopPaths, HomeFoldersComeFromTheAccountWhenHomeIsUnsetOrRelative) {
    const passwd* account = getpwuid(getuid());
    ASSERT_NE(account, nullptr);
    // Copied at once, because getpwuid may return static storage that a later lookup in the code
    // under test overwrites.
    const std::string accountHome = account->pw_dir;
    // Both XDG variables are cleared so that the expected paths follow from the home folder alone,
    // whatever the machine running the tests has set.
    ScopedEnv data("XDG_DATA_HOME", std::nullopt);
    ScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
    const struct {
        std::optional<std::string> home;
        std::string expected;
    } cases[] = {
        {"/home/archer", "/home/archer"}, {std::nullopt, accountHome}, {"", accountHome},
        {"archer", accountHome},          {"./archer", accountHome},
    };
    for (const auto& c : cases) {
        ScopedEnv home("HOME", c.home);
        const std::string shown = c.home ? "HOME=" + *c.home : "HOME unset";
        EXPECT_EQ(ZvDesktopPaths::homeDir(), c.expected) << shown;
        EXPECT_EQ(GameOptions::defaultSaveDir(), c.expected + "/.local/share/meadow-archer/")
            << shown;
        EXPECT_EQ(ZvDesktopPaths::configDir(), c.expected + "/.config/meadow-archer/") << shown;
    }
}

}  // namespace
