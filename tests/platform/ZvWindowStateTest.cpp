/*
 * Checks that a window's placement is saved and read back whole, and that a file which cannot be
 * used leaves the caller's placement as it was. Saving goes through a neighbouring ".partial"
 * file, so two of the tests also look at what becomes of that name.
 */
#include "platform/ZvWindowState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/TempFolder.h"

namespace {

// Compares all six fields, so a flag changed by accident fails a test as surely as a wrong size.
bool samePlacement(const lark::WindowPlacement& a, const lark::WindowPlacement& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height &&
           a.fullscreen == b.fullscreen && a.maximized == b.maximized;
}

TEST(ZvWindowState, APlacementSurvivesTheRoundTripIntoAFolderNotYetMade) {
    TempFolder temp;
    const std::string path = temp.file("config/meadow-archer/window.ini");
    // The negative x is deliberate: a window on a screen left of the main one has such a position,
    // and it must be kept.
    const lark::WindowPlacement saved{-120, 48, 720, 1280};
    ASSERT_TRUE(ZvWindowState::save(path, saved));
    lark::WindowPlacement loaded;
    ASSERT_TRUE(ZvWindowState::load(path, loaded));
    EXPECT_TRUE(samePlacement(loaded, saved));
    // The partial file must be gone once the save has succeeded.
    EXPECT_FALSE(temp.has("config/meadow-archer/window.ini.partial"));
}

TEST(ZvWindowState, AFileThatIsMissingDamagedOrOutOfBoundsChangesNothing) {
    TempFolder temp;
    // Each text spoils one thing and keeps the rest valid. "540px" begins with a number but is
    // refused for what follows it, and 99999999999 does not fit in a 32-bit int, whose largest
    // value is 2147483647.
    const char* const bad[] = {
        "x=10\ny=10\nwidth=540\n",                      // a number missing
        "x=10\ny=10\nwidth=540px\nheight=960\n",        // not a number
        "x=10\ny=10\nwidth=\nheight=960\n",             // empty
        "x=10\ny=10\nwidth=40\nheight=960\n",           // too small to use
        "x=10\ny=10\nwidth=540\nheight=99999999999\n",  // beyond any screen (and an int)
        "x=9999999\ny=10\nwidth=540\nheight=960\n",     // far off every screen
    };
    // Values found in none of the files. The first bad text has a valid x, y and width, so a
    // loader that stored numbers as it read them would be caught here.
    const lark::WindowPlacement before{1, 2, 300, 400};
    lark::WindowPlacement placement = before;
    EXPECT_FALSE(ZvWindowState::load(temp.file("absent.ini"), placement));
    for (const char* text : bad) {
        temp.write("window.ini", text);
        EXPECT_FALSE(ZvWindowState::load(temp.file("window.ini"), placement)) << text;
        EXPECT_TRUE(samePlacement(placement, before)) << text;
    }
    // Comments and keys of other kinds are passed over.
    temp.write("window.ini", "# note\nmonitor=2\nheight=960\nx=5\ny=-6\nwidth=540\n");
    ASSERT_TRUE(ZvWindowState::load(temp.file("window.ini"), placement));
    EXPECT_TRUE(samePlacement(placement, {5, -6, 540, 960}));
}

TEST(ZvWindowState, AFullscreenOrMaximisedWindowComesBackSoAndAnOlderFileAsAPlainOne) {
    TempFolder temp;
    const std::string path = temp.file("window.ini");
    // The last two values are fullscreen and maximized, each tried alone so that swapping them
    // would show.
    for (const lark::WindowPlacement& saved :
         {lark::WindowPlacement{10, 20, 540, 960, true, false},
          lark::WindowPlacement{10, 20, 540, 960, false, true}}) {
        ASSERT_TRUE(ZvWindowState::save(path, saved));
        lark::WindowPlacement loaded;
        ASSERT_TRUE(ZvWindowState::load(path, loaded));
        EXPECT_TRUE(samePlacement(loaded, saved)) << temp.read("window.ini");
    }
    // An unknown flag value such as "yes" or "2" reads as off and does not spoil the position and
    // size beside it.
    for (const char* flags : {"", "fullscreen=yes\nmaximized=2\n"}) {
        temp.write("window.ini", std::string("x=1\ny=2\nwidth=540\nheight=960\n") + flags);
        lark::WindowPlacement loaded;
        ASSERT_TRUE(ZvWindowState::load(path, loaded)) << flags;
        EXPECT_TRUE(samePlacement(loaded, {1, 2, 540, 960})) << flags;
    }
}

TEST(ZvWindowState, ALinkPlantedAsTheHalfWrittenFileIsNotWrittenThrough) {
    TempFolder temp, outside;
    outside.write("target", "keep");
    // The link sits at the name the save writes to first. Opening it in the ordinary way would
    // follow it and overwrite "keep" in the other folder.
    std::filesystem::create_symlink(outside.file("target"), temp.file("window.ini.partial"));
    const lark::WindowPlacement saved{10, 20, 540, 960};
    ASSERT_TRUE(ZvWindowState::save(temp.file("window.ini"), saved));
    EXPECT_EQ(outside.read("target"), "keep");
    lark::WindowPlacement read;
    ASSERT_TRUE(ZvWindowState::load(temp.file("window.ini"), read));
    EXPECT_TRUE(samePlacement(read, saved));
}

TEST(ZvWindowState, AFolderThatCannotBeMadeIsReported) {
    TempFolder temp;
    // A plain file stands where the folder would have to be, so it cannot be created, and save
    // must answer false.
    temp.write("file", "not a folder");
    EXPECT_FALSE(ZvWindowState::save(temp.file("file/window.ini"), {0, 0, 540, 960}));
}

}  // namespace
