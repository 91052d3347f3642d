// Runs the game binary twice over one save folder and reads what it left behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tests/support/TempFolder.h"

namespace {

class SaveRunTest : public testing::Test {
  protected:
    int runGame(const std::string& prefix = "") {
        std::string command = prefix + "'" + MEADOW_GAME_BINARY +
                              "' --headless --fast --frames 120 --save-dir '" + folder.path() +
                              "' 2>/dev/null >/dev/null";
        return std::system(command.c_str());
    }
    // The save's text as a standard zip reader sees it with the password.
    std::string readWithStandardTool(const std::string& name) {
        std::string out = folder.file("out.txt");
        std::system(("python3 -c \"import zipfile,sys;"
                     "sys.stdout.write(zipfile.ZipFile(sys.argv[1]).read('gdt.xml',"
                     "pwd=sys.argv[2].encode()).decode())\" '" +
                     folder.file(name) + "' '" MEADOW_SAVE_PASSWORD "' > '" + out + "'")
                        .c_str());
        return folder.read("out.txt");
    }
    TempFolder folder;
};

TEST_F(SaveRunTest, EveryRunCountsItsLaunchInAStandardArchive) {
    ASSERT_EQ(runGame(), 0);
    ASSERT_EQ(runGame(), 0);
    std::string text = readWithStandardTool("gdt.xml");
    EXPECT_NE(text.find("<launch_count>2</launch_count>"), std::string::npos) << text;
    // The first launch opened the first stage and gave three points in each attribute.
    EXPECT_NE(text.find("<base_str>3</base_str>"), std::string::npos);
    size_t first = text.find("<launch_count>");
    size_t last = text.find("<eqp_slots>");
    EXPECT_LT(first, text.find("<player_name>"));
    EXPECT_LT(text.find("<static_total_exp>"), text.find("<stage_datas>"));
    EXPECT_LT(text.find("<ivt_items>"), last);
}

// Two games over one save folder would each write their own progress over the other's.
TEST_F(SaveRunTest, ASecondGameOverTheSameSaveFolderIsRefused) {
    ASSERT_EQ(runGame(), 0);
    const int held = open(folder.file(".meadow-lock").c_str(), O_RDWR);
    ASSERT_GE(held, 0) << "the first game left its lock file";
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0) << "and let the lock go when it ended";
    const std::string before = folder.read("gdt.xml");
    const std::string log = folder.file("second.txt");
    EXPECT_NE(std::system(("'" MEADOW_GAME_BINARY "' --headless --fast --frames 120 --save-dir '" +
                           folder.path() + "' 2>'" + log + "'")
                              .c_str()),
              0);
    EXPECT_NE(folder.read("second.txt").find("already playing with the save folder"),
              std::string::npos)
        << folder.read("second.txt");
    EXPECT_EQ(folder.read("gdt.xml"), before) << "the refused game saved nothing";
    close(held);
    EXPECT_EQ(runGame(), 0);
}

TEST_F(SaveRunTest, ADamagedSaveStartsFromTheBackupAndStaysOnDisk) {
    ASSERT_EQ(runGame(), 0);
    std::rename(folder.file("gdt.xml").c_str(), folder.file("gdtbk.xml").c_str());
    const std::string damaged = "PK\x03\x04 half a save";
    folder.write("gdt.xml", damaged);
    ASSERT_EQ(runGame(), 0);
    EXPECT_NE(readWithStandardTool("gdt.xml").find("<launch_count>2</launch_count>"),
              std::string::npos);
    EXPECT_EQ(folder.read("gdt.xml.damaged"), damaged);
}

TEST_F(SaveRunTest, AZipBombSaveIsMovedAsideEvenUnderAMemoryLimit) {
    // One entry of 1 GiB of zeros in a 1 MB file, where the save belongs.
    std::system(("python3 -c \"import zipfile\n"
                 "with zipfile.ZipFile('" +
                 folder.file("gdt.xml") +
                 "','w',zipfile.ZIP_DEFLATED) as z:\n"
                 "  with z.open('gdt.xml','w',force_zip64=False) as f:\n"
                 "    [f.write(bytes(1<<20)) for _ in range(1024)]\"")
                    .c_str());
    const std::string bomb = folder.read("gdt.xml");
    ASSERT_GT(bomb.size(), 0u);
#ifdef __SANITIZE_ADDRESS__
    const std::string limit;  // the address sanitizer reserves more address space than any cap
#else
    const std::string limit = "ulimit -v 600000; ";  // far less than the bomb expands to
#endif
    ASSERT_EQ(runGame(limit), 0);
    EXPECT_EQ(folder.read("gdt.xml.damaged"), bomb);
    EXPECT_NE(readWithStandardTool("gdt.xml").find("<launch_count>1</launch_count>"),
              std::string::npos);
}

}  // namespace
