/*
 * Checks how file names become full paths and how the writable folder is filled, on real fixtures
 * and temporary folders. FileUtils is one shared object, so the assets root and search paths are
 * set afresh before each test and the search paths cleared after it. Relative search paths count
 * from the assets root.
 */
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

class FileUtilsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        files->setAssetsRoot(MEADOW_TEST_FIXTURES);
        files->setSearchPaths({});
    }
    void TearDown() override { files->setSearchPaths({}); }
    lark::FileUtils* files = lark::FileUtils::getInstance();
};

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrderThenTheRoot) {
    const std::string root = MEADOW_TEST_FIXTURES "/";
    files->setSearchPaths({"search/first", "search/second"});
    EXPECT_EQ(files->fullPathForFilename("shared.png"), root + "search/first/shared.png");
    EXPECT_EQ(files->fullPathForFilename("only_second.png"),
              root + "search/second/only_second.png");
    // In neither search folder, so the root is tried last; a name found nowhere gives an empty
    // string.
    EXPECT_EQ(files->fullPathForFilename("plist/types.plist"), root + "plist/types.plist");
    EXPECT_EQ(files->fullPathForFilename("missing.png"), "");
    EXPECT_FALSE(files->isFileExist("missing.png"));

    // The true puts the folder in front of the others, so the same name now gives the other file.
    files->addSearchPath("search/second", true);
    EXPECT_EQ(files->fullPathForFilename("shared.png"), root + "search/second/shared.png");
    // A folder is not a file.
    EXPECT_FALSE(files->isFileExist("search"));
}

TEST_F(FileUtilsTest, RelativeFoldersArePinnedToTheWorkingFolderTheyWereGivenIn) {
    TempFolder folder;
    fs::create_directories(folder.file("game/assets"));
    folder.write("game/assets/a.txt", "x");
    const fs::path before = fs::current_path();
    fs::current_path(folder.path());
    files->setAssetsRoot("game/assets");
    files->setWritablePath("game/save");
    // The working folder belongs to the whole process. It is put back before the checks, which
    // then pass only if the paths were made absolute when they were set.
    fs::current_path(before);
    EXPECT_EQ(files->getAssetsRoot(), folder.file("game/assets/"));
    EXPECT_EQ(files->fullPathForFilename("a.txt"), folder.file("game/assets/a.txt"));
    EXPECT_EQ(files->getWritablePath(), folder.file("game/save/"));
    EXPECT_TRUE(fs::is_directory(folder.file("game/save")));
    // SetUp does not touch the writable path, so it must not be left pointing into this test's own
    // folder.
    files->setWritablePath(fs::temp_directory_path().string());
}

TEST_F(FileUtilsTest, WritableFolderRoundTripRenameAndRemove) {
    TempFolder temp;
    fs::path folder = fs::path(temp.path()) / "nested";
    files->setWritablePath(folder.string());
    ASSERT_TRUE(fs::is_directory(folder));
    const std::string& writable = files->getWritablePath();
    // The closing slash lets names be appended directly, as below.
    ASSERT_EQ(writable.back(), '/');

    ASSERT_TRUE(files->writeStringToFile("bow", writable + "a.txt"));
    EXPECT_EQ(files->getStringFromFile(writable + "a.txt"), "bow");
    EXPECT_TRUE(files->renameFile(writable, "a.txt", "b.txt"));
    EXPECT_FALSE(files->isFileExist(writable + "a.txt"));
    EXPECT_EQ(files->getFileSize(writable + "b.txt"), 3);
    // The file has already been renamed away, so there is nothing to rename; the second removal
    // below fails likewise.
    EXPECT_FALSE(files->renameFile(writable, "a.txt", "c.txt"));
    EXPECT_TRUE(files->removeFile(writable + "b.txt"));
    EXPECT_FALSE(files->removeFile(writable + "b.txt"));
}

}  // namespace
