// Installs the game into a fresh prefix, as a player's `cmake --install` would, and starts the
// installed program from an unrelated folder.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

const std::string APP_ID = "com.brindleworks.MeadowArcher";

int run(const std::string& command) {
    return std::system(command.c_str());
}

bool haveTool(const std::string& name) {
    return run("command -v " + name + " >/dev/null 2>&1") == 0;
}

TEST(InstallTest, TheInstalledGameFindsItsAssetsFromAnotherFolderAndReachesTheMainMenu) {
    TempFolder temp;
    const std::string prefix = temp.file("prefix");
    ASSERT_EQ(run(std::string("'") + MEADOW_CMAKE + "' --install '" + MEADOW_BUILD_DIR +
                  "' --prefix '" + prefix + "' >'" + temp.file("install.log") + "' 2>&1"),
              0)
        << temp.read("install.log");
    for (const std::string& file :
         {std::string("bin/meadow-archer"), std::string("share/meadow-archer/md.dat"),
          std::string("share/meadow-archer/St.plist"), "share/applications/" + APP_ID + ".desktop",
          "share/metainfo/" + APP_ID + ".metainfo.xml",
          "share/icons/hicolor/48x48/apps/" + APP_ID + ".png",
          "share/icons/hicolor/512x512/apps/" + APP_ID + ".png"}) {
        EXPECT_TRUE(fs::is_regular_file(prefix + "/" + file)) << file;
    }

    // The launcher starts the program by its installed path: a first install into ~/.local
    // has no PATH entry for it before the next login.
    const std::string entry = prefix + "/share/applications/" + APP_ID + ".desktop";
    EXPECT_NE(temp.read("prefix/share/applications/" + APP_ID + ".desktop")
                  .find("\nExec=" + prefix + "/bin/meadow-archer\n"),
              std::string::npos)
        << temp.read("prefix/share/applications/" + APP_ID + ".desktop");
    if (haveTool("desktop-file-validate")) {
        EXPECT_EQ(run("desktop-file-validate '" + entry + "'"), 0);
    }

    fs::create_directories(temp.file("elsewhere"));
    ASSERT_EQ(run("cd '" + temp.file("elsewhere") + "' && env -u XDG_DATA_DIRS '" + prefix +
                  "/bin/meadow-archer' --headless --fast --frames 120 --verbose --save-dir '" +
                  temp.file("save") + "' --report '" + temp.file("report.json") + "' 2>'" +
                  temp.file("game.log") + "'"),
              0)
        << temp.read("game.log");
    EXPECT_NE(temp.read("game.log").find("assets: " + prefix + "/share/meadow-archer\n"),
              std::string::npos)
        << "the installed assets, not the source tree's: " << temp.read("game.log");
    rapidjson::Document report;
    report.Parse(temp.read("report.json").c_str());
    ASSERT_TRUE(report.IsObject()) << temp.read("report.json");
    const auto& scenes = report["scenes"].GetArray();
    ASSERT_EQ(scenes.Size(), 2u);
    EXPECT_STREQ(scenes[1]["scene"].GetString(), "ZvMainScene");
    EXPECT_EQ(report["missing_assets"].GetArray().Size(), 0u);
}

// A package's build stages the files under DESTDIR; the uninstall takes away what the install
// put in place and nothing else.
TEST(InstallTest, TheScriptStagesUnderDestdirAndUninstallsExactlyWhatItPut) {
    TempFolder temp;
    const std::string stage = temp.file("stage");
    const std::string prefix = stage + "/usr";
    const std::string script = std::string("BUILD_DIR='") + MEADOW_BUILD_DIR + "' DESTDIR='" +
                               stage + "' '" + MEADOW_SOURCE_DIR + "/tools/install.sh' ";
    const std::string log = " >'" + temp.file("install.log") + "' 2>&1";
    // Someone else's launcher entry beside the game's.
    fs::create_directories(prefix + "/share/applications");
    std::ofstream(prefix + "/share/applications/other.desktop") << "[Desktop Entry]\n";
    ASSERT_EQ(run(script + "--no-build /usr" + log), 0) << temp.read("install.log");
    EXPECT_TRUE(fs::is_regular_file(prefix + "/bin/meadow-archer"));
    EXPECT_TRUE(fs::is_regular_file(prefix + "/share/applications/" + APP_ID + ".desktop"));
    EXPECT_TRUE(
        fs::is_regular_file(prefix + "/share/icons/hicolor/512x512/apps/" + APP_ID + ".png"))
        << "the manifest's last line too";
    EXPECT_FALSE(fs::exists(temp.file("usr"))) << "nothing outside the stage";

    ASSERT_EQ(run(script + "--uninstall /usr" + log), 0) << temp.read("install.log");
    std::vector<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(stage)) {
        if (entry.is_regular_file()) {
            left.push_back(entry.path().string());
        }
    }
    EXPECT_EQ(left, std::vector<std::string>{prefix + "/share/applications/other.desktop"});
    EXPECT_FALSE(fs::exists(prefix + "/share/meadow-archer")) << "the game's own folder goes";
    EXPECT_NE(run(script + "--uninstall /usr" + log), 0) << "nothing left to remove is said";
    EXPECT_NE(temp.read("install.log").find("not installed"), std::string::npos);
}

// The launcher entry names the installed program so that a launcher starts it whatever the
// prefix's name: spaces stand inside quotes and a '%' is doubled (a launcher reads "%d" in
// ".../50%dir/..." as a code to replace, and started nothing).
TEST(InstallTest, TheLauncherEntryStartsTheProgramFromAnyPrefix) {
    const struct {
        const char* folder;
        const char* exec;  // PREFIX stands for the test's folder
    } cases[] = {
        {"plain", "Exec=PREFIX/plain/bin/meadow-archer"},
        {"my games", "Exec=\"PREFIX/my games/bin/meadow-archer\""},
        {"50%dir", "Exec=\"PREFIX/50%%dir/bin/meadow-archer\""},
        {"caf\xc3\xa9", "Exec=\"PREFIX/caf\xc3\xa9/bin/meadow-archer\""},
        {"say\"what", "Exec=meadow-archer"},  // beyond quoting: found through the PATH
    };
    TempFolder temp;
    for (const auto& c : cases) {
        const std::string prefix = temp.file(c.folder);
        ASSERT_EQ(run(std::string("'") + MEADOW_CMAKE + "' --install '" + MEADOW_BUILD_DIR +
                      "' --prefix '" + prefix + "' >'" + temp.file("install.log") + "' 2>&1"),
                  0)
            << c.folder << "\n"
            << temp.read("install.log");
        const std::string entry = prefix + "/share/applications/" + APP_ID + ".desktop";
        std::string expected = c.exec;
        const std::string& root = temp.path();  // ends with its '/'
        if (size_t at = expected.find("PREFIX/"); at != std::string::npos) {
            expected.replace(at, 7, root);
        }
        const std::string text =
            temp.read(std::string(c.folder) + "/share/applications/" + APP_ID + ".desktop");
        EXPECT_NE(text.find("\n" + expected + "\n"), std::string::npos) << text;
        if (haveTool("desktop-file-validate")) {
            EXPECT_EQ(
                run("desktop-file-validate '" + entry + "' >'" + temp.file("valid.log") + "' 2>&1"),
                0);
            EXPECT_EQ(temp.read("valid.log"), "") << c.folder;
        }
    }
}

std::vector<std::string> everythingUnder(const std::string& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        found.push_back(entry.path().string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Installed twice into a prefix (with a space in its path) that already holds someone else's
// files, then uninstalled: the prefix is as it was, with no empty folder nor cache of the
// game's left behind, and the other files and their folders kept.
TEST(InstallTest, AnUninstallLeavesThePrefixAsTheInstallFoundIt) {
    TempFolder temp;
    const std::string prefix = temp.file("my games/prefix");
    fs::create_directories(prefix + "/bin");
    fs::create_directories(prefix + "/share/icons/hicolor/48x48/apps");
    std::ofstream(prefix + "/bin/other-tool") << "#!/bin/sh\n";
    std::ofstream(prefix + "/share/icons/hicolor/48x48/apps/other.png") << "png";
    const std::vector<std::string> before = everythingUnder(prefix);
    const std::string script = std::string("env -u DESTDIR BUILD_DIR='") + MEADOW_BUILD_DIR +
                               "' '" + MEADOW_SOURCE_DIR + "/tools/install.sh' ";
    const std::string log = " >>'" + temp.file("install.log") + "' 2>&1";
    for (int time = 0; time < 2; ++time) {
        ASSERT_EQ(run(script + "--no-build '" + prefix + "'" + log), 0) << temp.read("install.log");
    }
    ASSERT_TRUE(fs::is_regular_file(prefix + "/share/metainfo/" + APP_ID + ".metainfo.xml"));
    ASSERT_EQ(run(script + "--uninstall '" + prefix + "'" + log), 0) << temp.read("install.log");
    EXPECT_EQ(everythingUnder(prefix), before);
}

// A prefix spelt with a trailing slash (as completion writes it) or a doubled one is the same
// prefix: the uninstall given "prefix/" after an install into "prefix" said it removed the game,
// dropped its list, and left every file in place.
TEST(InstallTest, AnUninstallFindsTheInstallWhateverTheSlashesOfThePrefix) {
    const struct {
        const char* installedAs;
        const char* removedAs;
    } cases[] = {
        {"prefix", "prefix/"},
        {"prefix/", "prefix"},
        {"prefix", "./prefix//"},
    };
    for (const auto& c : cases) {
        TempFolder temp;
        fs::create_directories(temp.file("prefix"));
        const std::string script = "cd '" + temp.path() + "' && env -u DESTDIR BUILD_DIR='" +
                                   MEADOW_BUILD_DIR + "' '" + MEADOW_SOURCE_DIR +
                                   "/tools/install.sh' ";
        const std::string log = " >>'" + temp.file("install.log") + "' 2>&1";
        ASSERT_EQ(run(script + "--no-build " + c.installedAs + log), 0) << temp.read("install.log");
        ASSERT_TRUE(fs::is_regular_file(temp.file("prefix/bin/meadow-archer")));
        ASSERT_EQ(run(script + "--uninstall " + c.removedAs + log), 0) << temp.read("install.log");
        EXPECT_EQ(everythingUnder(temp.file("prefix")), std::vector<std::string>{})
            << c.installedAs << " then " << c.removedAs;
    }
}

TEST(InstallTest, TheLauncherEntryAndTheSoftwareCentreDescriptionAreValid) {
    const std::string dist = std::string(MEADOW_SOURCE_DIR) + "/dist/linux/" + APP_ID;
    bool checked = false;
    if (haveTool("desktop-file-validate")) {
        EXPECT_EQ(run("desktop-file-validate '" + dist + ".desktop'"), 0);
        checked = true;
    }
    if (haveTool("appstreamcli")) {
        EXPECT_EQ(run("appstreamcli validate --no-net '" + dist + ".metainfo.xml' >/dev/null"), 0);
        checked = true;
    }
    if (!checked) {
        GTEST_SKIP() << "tools/deps.sh installs desktop-file-utils and appstream";
    }
}

}  // namespace
