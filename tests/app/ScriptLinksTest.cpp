// The player's entry scripts started through a link (./play.sh linked into ~/bin) from another
// folder: each finds the checkout it belongs to, not the link's folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

void writeScript(const fs::path& path, const std::string& body) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "#!/usr/bin/env bash\n" << body;
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
}

TEST(ScriptLinks, EntryScriptsStartedThroughALinkWorkInTheirCheckout) {
    const struct {
        const char* script;
        const char* arguments;
        const char* madeInTemp;  // what the run leaves, relative to the test's folder
        const char* holding;
    } cases[] = {
        {"play.sh", "--version", "checkout/build/bin/meadow-archer.ran", "game --version\n"},
        // A PREFIX named relative to the folder the script was started from.
        {"tools/install.sh", "prefix", "elsewhere/prefix/bin/meadow-archer", "installed"},
    };
    for (const auto& c : cases) {
        TempFolder temp;
        // A checkout of the script alone, with stand-ins for the build and the game.
        const fs::path checkout = temp.file("checkout");
        fs::create_directories((checkout / c.script).parent_path());
        fs::copy_file(fs::path(MEADOW_SOURCE_DIR) / c.script, checkout / c.script);
        writeScript(checkout / "tools/build.sh", "pwd >\"$0.ran\"\n");
        writeScript(checkout / "build/bin/meadow-archer", "echo \"game $*\" >\"$0.ran\"\n");
        std::ofstream(checkout / "build/cmake_install.cmake")
            << "file(WRITE \"$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin/meadow-archer\" "
               "\"installed\")\n";
        fs::create_directories(temp.file("bin"));
        fs::create_symlink(checkout / c.script, temp.file("bin/meadow"));
        fs::create_directories(temp.file("elsewhere"));

        const std::string command = "cd '" + temp.file("elsewhere") + "' && env -u BUILD_DIR '" +
                                    temp.file("bin/meadow") + "' " + c.arguments + " >'" +
                                    temp.file("run.log") + "' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << c.script << "\n" << temp.read("run.log");
        EXPECT_EQ(temp.read("checkout/tools/build.sh.ran"), checkout.string() + "\n")
            << c.script << ": the build runs in the checkout";
        EXPECT_EQ(temp.read(c.madeInTemp), c.holding) << c.script;
    }
}

}  // namespace
