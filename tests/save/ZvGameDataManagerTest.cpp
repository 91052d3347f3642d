/*
 * Runs the key-value save store against real files in a temporary folder. A typical test opens a
 * store, sets values and saves, then opens another store on the same folder or unpacks the archive
 * directly to see what reached the disk. Time comes from a clock moved by hand, because the gap
 * between backups decides whether gdt.xml is copied to gdtbk.xml before it is replaced. Later
 * tests disturb the folder with broken archives, blocked names, links, a killed process and a full
 * disk, and check which save can still be read.
 */
#include "save/ZvGameDataManager.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

#include "net/ZvZipUtility.h"
#include "save/ZvDurableFile.h"
#include "tests/support/TempFolder.h"

namespace {

// A clock the test moves by hand.
struct FakeClock {
    std::time_t now = 1'000'000;
    // The returned function holds a pointer to this clock, not a copy of the time. Moving now
    // changes what an open store sees, and the clock must outlive each store that uses it.
    ZvGameDataManager::Clock source() {
        return [this] { return now; };
    }
};

class SaveStoreTest : public testing::Test {
  protected:
    // The store from create belongs to the autorelease pool, so retain must come before the pool
    // is cleared or the pointer would dangle. The caller owns the result and has to call release,
    // which also lets a test decide when the store closes.
    ZvGameDataManager* open() {
        ZvGameDataManager* store = ZvGameDataManager::create(folder.path(), clock.source());
        store->retain();
        lark::AutoreleasePool::getInstance().clear();
        return store;
    }
    // The text of the save archive's entry, read with the save password.
    std::string savedText(const std::string& name) {
        // Reads the archive without going through a store, so a check of the backup does not load,
        // move or rewrite anything. An archive that cannot be opened or unpacked gives an empty
        // text, in which the searches for a value then find nothing.
        ZvZipUtility* zip = ZvZipUtility::create();
        std::string text;
        if (zip->unzipOpenFile(folder.file(name).c_str(), MEADOW_SAVE_PASSWORD)) {
            unsigned char* data = nullptr;
            unsigned long length = 0;
            if (zip->unzipFileToMemory(&data, &length)) {
                text.assign(reinterpret_cast<char*>(data), length);
                // The unpacked buffer is handed over to the caller, so it is copied into the
                // string first and then freed here.
                std::free(data);
            }
        }
        zip->unzipCloseFile();
        return text;
    }
    static int run(const std::string& command) { return std::system(command.c_str()); }

    TempFolder folder;
    FakeClock clock;
};

TEST_F(SaveStoreTest, ValuesAreEncodedAsTheirTexts) {
    ZvGameDataManager* store = open();
    store->setBoolForKey("flag", true);
    store->setIntegerForKey("money", -5);
    store->setDoubleForKey("ratio", 0.1);
    store->setFloatForKey("handling", 50.0f);
    store->setStringForKey("name", "Ann & <Bo>");
    // Setting a key again changes its value but not its position, which the order check at the end
    // relies on.
    store->setIntegerForKey("money", 7);  // replaced in place
    store->setIntegerForKey(nullptr, 3);  // ignored

    EXPECT_TRUE(store->getBoolForKey("flag", false));
    EXPECT_EQ(store->getIntegerForKey("money", 0), 7);
    EXPECT_DOUBLE_EQ(store->getDoubleForKey("ratio", 0), 0.1);
    EXPECT_FLOAT_EQ(store->getFloatForKey("handling", 0), 50.0f);
    EXPECT_EQ(store->getStringForKey("name", ""), "Ann & <Bo>");
    EXPECT_EQ(store->getIntegerForKey("never", 42), 42);
    EXPECT_FALSE(store->hasKey("never"));

    std::string printed = store->printDocument();
    EXPECT_EQ(printed.find("<?1.0?>"), 0u);
    // Fractions are stored with six decimals, so 0.1 is written as 0.100000.
    EXPECT_NE(printed.find("<ratio>0.100000</ratio>"), std::string::npos);
    EXPECT_NE(printed.find("<handling>50.000000</handling>"), std::string::npos);
    EXPECT_LT(printed.find("<flag>"), printed.find("<money>"));  // first-set order
    store->release();
}

TEST_F(SaveStoreTest, TextsDecodeByTheCRulesAndEmptyElementsAreMissing) {
    ZvGameDataManager* store = open();
    store->setStringForKey("n", "abc");
    store->setStringForKey("b", "TRUE");
    // The key exists, so the default 9 is not used: a text that does not start with a number reads
    // as 0.
    EXPECT_EQ(store->getIntegerForKey("n", 9), 0);
    // The default is true, so a false answer shows that the capital letters were read and not
    // recognised.
    EXPECT_FALSE(store->getBoolForKey("b", true));
    store->release();

    run("printf '<?1.0?><ROOT><money/><level>4</level></ROOT>' > " + folder.file("doc.xml") +
        " && cd " + folder.path() + " && zip -q -P '" MEADOW_SAVE_PASSWORD "' gdt.xml doc.xml");
    ZvGameDataManager* reopened = open();
    // An element without text counts as a key that was never set, so the caller's default applies
    // rather than 0.
    EXPECT_FALSE(reopened->hasKey("money"));
    EXPECT_EQ(reopened->getIntegerForKey("money", 11), 11);
    EXPECT_EQ(reopened->getIntegerForKey("level", 1), 4);
    reopened->release();
}

TEST_F(SaveStoreTest, SavesSurviveARestart) {
    ZvGameDataManager* store = open();
    store->setIntegerForKey("launch_count", 3);
    EXPECT_TRUE(store->saveDataFile());
    store->release();
    ZvGameDataManager* reopened = open();
    EXPECT_EQ(reopened->getIntegerForKey("launch_count", 0), 3);
    reopened->release();
}

// With the store opened at second 0, the saves fall at 0, 11, 21 and 22. The one at 11 rotates,
// the one at 21 is exactly ten seconds later and does not, and the one at 22 does. The backup is a
// copy of gdt.xml taken before the new save replaces it, so it holds value 3 while gdt.xml holds
// 4.
TEST_F(SaveStoreTest, TheBackupRotatesOnlyMoreThanTenSecondsApart) {
    ZvGameDataManager* store = open();
    store->setIntegerForKey("v", 1);
    store->saveDataFile();
    EXPECT_FALSE(folder.has("gdtbk.xml"));  // no rotation in the first ten seconds

    clock.now += 11;
    store->setIntegerForKey("v", 2);
    store->saveDataFile();  // rotates: the backup holds the first save
    EXPECT_NE(savedText("gdtbk.xml").find("<v>1</v>"), std::string::npos);

    clock.now += 10;  // exactly ten seconds: not more
    store->setIntegerForKey("v", 3);
    store->saveDataFile();
    EXPECT_NE(savedText("gdtbk.xml").find("<v>1</v>"), std::string::npos);

    clock.now += 1;
    store->setIntegerForKey("v", 4);
    store->saveDataFile();
    EXPECT_NE(savedText("gdtbk.xml").find("<v>3</v>"), std::string::npos);
    EXPECT_NE(savedText("gdt.xml").find("<v>4</v>"), std::string::npos);
    // Both files are written under a temporary name first, and a finished save leaves neither name
    // behind.
    EXPECT_FALSE(folder.has("gdt.xml.tmp"));
    EXPECT_FALSE(folder.has("gdtbk.xml.tmp"));
    store->release();
}

// Saves a document with `marker` as gdt.xml, then rotates it into the backup as well.
void writeSaves(ZvGameDataManager* store, FakeClock& clock, int backup, int main) {
    // Meant for a store that has just been opened. Its first save falls within ten seconds and
    // makes no backup; the step of 11 seconds then makes the second save copy the first one to
    // gdtbk.xml. With 1 and 2, the backup ends with marker 1 and gdt.xml with marker 2.
    store->setIntegerForKey("marker", backup);
    store->saveDataFile();
    clock.now += 11;
    store->setIntegerForKey("marker", main);
    store->saveDataFile();
}

TEST_F(SaveStoreTest, ADamagedSaveIsMovedAsideAndTheBackupTakesOver) {
    ZvGameDataManager* store = open();
    writeSaves(store, clock, 1, 2);
    store->release();
    // The text starts like a zip archive but has no valid contents, so the file has to be judged
    // by reading it and not by its first bytes.
    folder.write("gdt.xml", "PK\x03\x04 torn bytes");

    ZvGameDataManager* reopened = open();
    EXPECT_EQ(reopened->getIntegerForKey("marker", 0), 1);
    EXPECT_EQ(folder.read("gdt.xml.damaged"), "PK\x03\x04 torn bytes");
    reopened->release();
    // The store's last save on closing wrote a whole gdt.xml again.
    EXPECT_NE(savedText("gdt.xml").find("<marker>1</marker>"), std::string::npos);
}

TEST_F(SaveStoreTest, BothDamagedGiveDefaultsAndKeepBothFiles) {
    folder.write("gdt.xml", "garbage");
    folder.write("gdtbk.xml", "more garbage");
    // The store is not retained here, so the pool keeps it alive until the clear at the end of the
    // test.
    ZvGameDataManager* store = ZvGameDataManager::create(folder.path(), clock.source());
    EXPECT_FALSE(store->hasKey("marker"));
    EXPECT_EQ(folder.read("gdt.xml.damaged"), "garbage");
    EXPECT_EQ(folder.read("gdtbk.xml.damaged"), "more garbage");
    // openDataFile reports that both files existed and neither could be read.
    folder.write("gdt.xml", "garbage");
    // Opening the store already moved the first pair aside, so both files are put back before
    // openDataFile is called directly.
    folder.write("gdtbk.xml", "more garbage");
    EXPECT_FALSE(store->openDataFile());
    lark::AutoreleasePool::getInstance().clear();
}

TEST_F(SaveStoreTest, ASecondDamagedSaveKeepsTheFirstBesideIt) {
    folder.write("gdt.xml", "first damage");
    // Opening moves the damaged file aside, and release closes the store before the next file is
    // put in place.
    open()->release();
    folder.write("gdt.xml", "second damage");
    open()->release();
    EXPECT_EQ(folder.read("gdt.xml.damaged"), "first damage");
    EXPECT_EQ(folder.read("gdt.xml.damaged.2"), "second damage");
}

TEST_F(SaveStoreTest, ADamagedSaveIsKeptWhenItsRescueNameIsTakenByAFolder) {
    std::filesystem::create_directory(folder.file("gdt.xml.damaged"));
    // The link leads nowhere, so a check that follows links would take this name for free. The
    // name counts as taken all the same, and the damaged file gets the number 3.
    std::filesystem::create_symlink("nowhere", folder.file("gdt.xml.damaged.2"));
    folder.write("gdt.xml", "torn");
    open()->release();
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("gdt.xml.damaged")));
    EXPECT_EQ(std::filesystem::read_symlink(folder.file("gdt.xml.damaged.2")), "nowhere");
    EXPECT_EQ(folder.read("gdt.xml.damaged.3"), "torn");
}

// The failed copy must neither stop the main save nor restart the ten seconds. Value 2 therefore
// reaches gdt.xml at second 11, and the save at second 12 copies it to the backup before writing
// value 3.
TEST_F(SaveStoreTest, AFailedBackupIsTriedAgainAtTheNextSave) {
    ZvGameDataManager* store = open();
    store->setIntegerForKey("v", 1);
    store->saveDataFile();
    // A folder where the backup's temporary copy goes makes the copy fail.
    std::filesystem::create_directories(folder.file("gdtbk.xml.tmp") + "/blocked");
    clock.now += 11;
    store->setIntegerForKey("v", 2);
    store->saveDataFile();
    EXPECT_FALSE(folder.has("gdtbk.xml"));
    std::filesystem::remove_all(folder.file("gdtbk.xml.tmp"));
    clock.now += 1;  // within ten seconds of the failed try, not of the last backup
    store->setIntegerForKey("v", 3);
    store->saveDataFile();
    EXPECT_NE(savedText("gdtbk.xml").find("<v>2</v>"), std::string::npos);
    store->release();
}

// Links planted where the save and the backup write their temporary files lead outside the
// folder: they are replaced, what they lead to is left as it was, and both saves still land.
TEST_F(SaveStoreTest, ALinkPlantedAsATemporaryFileIsNotWrittenThrough) {
    TempFolder outside;
    ZvGameDataManager* store = open();
    store->setIntegerForKey("v", 1);
    // This save gives the next one a gdt.xml to copy, so that both temporary names are used at
    // second 11.
    ASSERT_TRUE(store->saveDataFile());
    for (const char* name : {"gdt.xml.tmp", "gdtbk.xml.tmp"}) {
        outside.write(name, "keep");
        std::filesystem::create_symlink(outside.file(name), folder.file(name));
    }
    std::filesystem::create_symlink(outside.file("made"), folder.file("dangling.tmp"));
    clock.now += 11;
    store->setIntegerForKey("v", 2);
    EXPECT_TRUE(store->saveDataFile());
    EXPECT_NE(savedText("gdt.xml").find("<v>2</v>"), std::string::npos);
    EXPECT_NE(savedText("gdtbk.xml").find("<v>1</v>"), std::string::npos);
    for (const char* name : {"gdt.xml.tmp", "gdtbk.xml.tmp"}) {
        // The text outside would have changed if either write had gone through its link.
        EXPECT_EQ(outside.read(name), "keep") << name;
        EXPECT_FALSE(std::filesystem::is_symlink(folder.file(name))) << name;
    }
    // A link that leads nowhere is not followed to make a file where it points either.
    const int fresh = ZvDurableFile::createFresh(folder.file("dangling.tmp"));
    // createFresh returns an open descriptor, or a negative number on failure, and the caller has
    // to close it.
    EXPECT_GE(fresh, 0);
    ::close(fresh);
    EXPECT_FALSE(outside.has("made"));
    store->release();
}

TEST_F(SaveStoreTest, MarkupUnderAKeyGivesWayToTheValueAndTheSaveStaysReadable) {
    // The entry is named doc.xml although the store writes gdt.xml. The store loads it all the
    // same, so the entry's name does not matter here.
    run("printf '<?1.0?><ROOT><money><stray/>5</money><level>4</level></ROOT>' > " +
        folder.file("doc.xml") + " && cd " + folder.path() +
        " && zip -q -P '" MEADOW_SAVE_PASSWORD "' gdt.xml doc.xml");
    ZvGameDataManager* store = open();
    EXPECT_EQ(store->getIntegerForKey("money", 11), 11) << "not a value the game wrote";
    store->setIntegerForKey("money", 7);
    // Setting the value must remove the stray element as well; if it stayed, the key would still
    // read as the default.
    EXPECT_EQ(store->getIntegerForKey("money", 0), 7);
    EXPECT_TRUE(store->saveDataFile());
    store->release();
    ZvGameDataManager* reopened = open();
    EXPECT_FALSE(folder.has("gdt.xml.damaged"));
    EXPECT_EQ(reopened->getIntegerForKey("money", 0), 7);
    EXPECT_EQ(reopened->getIntegerForKey("level", 0), 4) << "the progress is kept";
    reopened->release();
}

// The backup stands in for a gdt.xml that cannot be read, not for one that is gone. Without the
// main file the player starts afresh, even though gdtbk.xml still holds marker 1.
TEST_F(SaveStoreTest, AMissingSaveIgnoresTheBackup) {
    ZvGameDataManager* store = open();
    writeSaves(store, clock, 1, 2);
    store->release();
    std::remove(folder.file("gdt.xml").c_str());
    ZvGameDataManager* reopened = open();
    EXPECT_FALSE(reopened->hasKey("marker"));
    reopened->release();
}

TEST_F(SaveStoreTest, AWrongPasswordCountsAsDamaged) {
    // The archive itself is whole and only its password differs, yet it is moved aside like a torn
    // file, so its contents are not lost.
    run("printf '<?1.0?><ROOT><v>1</v></ROOT>' > " + folder.file("gdt.xml.src") + " && cd " +
        folder.path() + " && zip -q -P other gdt.xml gdt.xml.src");
    ZvGameDataManager* store = open();
    EXPECT_FALSE(store->hasKey("v"));
    EXPECT_TRUE(folder.has("gdt.xml.damaged"));
    store->release();
}

TEST_F(SaveStoreTest, AFailedWriteReportsFalseAndKeepsTheDocument) {
    ZvGameDataManager* store =
        ZvGameDataManager::create(folder.path() + "no/such/folder/", clock.source());
    store->setIntegerForKey("money", 5);
    EXPECT_FALSE(store->saveDataFile());
    EXPECT_EQ(store->getIntegerForKey("money", 0), 5);
    lark::AutoreleasePool::getInstance().clear();
}

TEST_F(SaveStoreTest, TheSaveIsAStandardEncryptedZip) {
    ZvGameDataManager* store = open();
    store->setStringForKey("player_name", "Robin");
    store->saveDataFile();
    store->release();
    // Each failed assert ends Python with a nonzero status, and reading the entry without a
    // password exits with 3. Status 0 therefore means one deflated, encrypted entry that opens
    // with the password.
    std::string script =
        "import zipfile,sys\n"
        "z=zipfile.ZipFile(sys.argv[1])\n"
        "i=z.infolist()\n"
        "assert [e.filename for e in i]==['gdt.xml'], i\n"
        "assert i[0].compress_type==zipfile.ZIP_DEFLATED\n"
        "assert i[0].flag_bits & 1\n"
        "try:\n"
        "    z.read('gdt.xml'); sys.exit(3)\n"
        "except RuntimeError: pass\n"
        "t=z.read('gdt.xml', pwd=sys.argv[2].encode()).decode()\n"
        "assert '<player_name>Robin</player_name>' in t, t\n";
    folder.write("check.py", script);
    EXPECT_EQ(run("python3 " + folder.file("check.py") + " " + folder.file("gdt.xml") + " '" +
                  MEADOW_SAVE_PASSWORD + "'"),
              0);
    // The shell reports the status of grep, the last command of the pipe, so 0 means that the name
    // was found in the unpacked text.
    EXPECT_EQ(run("unzip -qq -P '" MEADOW_SAVE_PASSWORD "' -p " + folder.file("gdt.xml") +
                  " gdt.xml | grep -q Robin"),
              0);
}

// The saving process is killed at random moments (a fixed seed, so every run kills at the same
// offsets); each relaunch must find the last save that completed, or the one under way if its
// rename had landed, never an older one and never a damaged file.
TEST_F(SaveStoreTest, KillingTheGameWhileSavingAlwaysLeavesTheLastCompletedSave) {
    std::mt19937 random(17);
    std::uniform_int_distribution<int> delayMicros(0, 25000);
    for (int round = 0; round < 50; ++round) {
        int reports[2];
        ASSERT_EQ(pipe(reports), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Saves as fast as it can, rotating the backup on every save, and reports the
            // counter of each save once saveDataFile has returned.
            close(reports[0]);
            std::time_t fakeNow = 0;
            // Each look at the clock moves it on by 11 seconds, which is what makes each save
            // rotate the backup.
            ZvGameDataManager* store =
                ZvGameDataManager::create(folder.path(), [&fakeNow] { return fakeNow += 11; });
            // Counting goes on from the save that survived the last round, and starts at 0 in an
            // empty folder.
            int first = store->getIntegerForKey("counter", -1) + 1;
            for (int i = first;; ++i) {
                store->setIntegerForKey("counter", i);
                // The padding changes in length from save to save, so the kill meets files of
                // different sizes.
                store->setStringForKey("padding", std::string(static_cast<size_t>(i % 4000), 'x'));
                if (store->saveDataFile() && write(reports[1], &i, sizeof i) != sizeof i) {
                    // _exit leaves the forked child at once, without the exit handlers and static
                    // destructors it shares with the test process.
                    _exit(1);
                }
            }
        }
        // The parent must close its copy of the writing end, or the reading loop below would wait
        // forever instead of seeing the end of the pipe.
        close(reports[1]);
        int last = -1;
        int got = 0;
        // The first completed save, then the kill lands somewhere in the later ones.
        ASSERT_EQ(read(reports[0], &last, sizeof last), ssize_t(sizeof last)) << round;
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        // Reports written before the kill stay in the pipe, so it is emptied to learn the last
        // completed save.
        while (read(reports[0], &got, sizeof got) == ssize_t(sizeof got)) {
            last = got;
        }
        close(reports[0]);

        ZvGameDataManager* store = open();
        const int found = store->getIntegerForKey("counter", -1);
        // The kill can fall between the rename and the report. If 41 was the last report, 41 and
        // 42 are both right, while 40 would mean a completed save was lost.
        EXPECT_TRUE(found == last || found == last + 1)
            << "round " << round << ": last completed " << last << ", found " << found;
        EXPECT_FALSE(folder.has("gdt.xml.damaged")) << "round " << round;
        store->release();
    }
}

// A disk that fills up: every write of the save fails, the save says so, and the save that was
// on the disk before stays whole.
TEST_F(SaveStoreTest, AFullDiskReportsTheFailedSaveAndKeepsTheOldOne) {
    const std::string mount = folder.file("small");
    const std::string script = folder.file("full.sh");
    // In a mount namespace of its own, a 64 KiB file system holds a good save, then is filled
    // to the last byte; the game binary then saves again.
    folder.write("full.sh",
                 std::string("set -e\n"
                             "mkdir -p '") +
                     mount + "'\n" + "mount -t tmpfs -o size=64k tmpfs '" + mount + "'\n" + "'" +
                     MEADOW_GAME_BINARY + "' --headless --fast --frames 30 " + "--save-dir '" +
                     mount + "/' 2>/dev/null\n" + "cp '" + mount + "/gdt.xml' '" +
                     folder.file("before.zip") + "'\n" + "dd if=/dev/zero of='" + mount +
                     "/filler' bs=1k 2>/dev/null || true\n" + "set +e\n'" + MEADOW_GAME_BINARY +
                     "' --headless --fast --frames 30 " + "--save-dir '" + mount + "/' 2>'" +
                     folder.file("log.txt") + "'\n" + "cp '" + mount + "/gdt.xml' '" +
                     folder.file("after.zip") + "'\n" + "ls '" + mount + "' > '" +
                     folder.file("files.txt") + "'\n" + "umount '" + mount + "'\n");
    // Tries the namespace on its own first, so a machine that does not allow it skips the test
    // instead of failing it.
    if (run("unshare -m true") != 0) {
        GTEST_SKIP() << "no mount namespace here (needs root): the full disk cannot be made";
    }
    ASSERT_EQ(run("unshare -m sh '" + script + "'"), 0);
    const std::string log = folder.read("log.txt");
    EXPECT_NE(log.find("save file gdt.xml could not be written"), std::string::npos) << log;
    ASSERT_TRUE(folder.has("before.zip"));
    EXPECT_EQ(folder.read("after.zip"), folder.read("before.zip"));
    const std::string files = folder.read("files.txt");
    // The failed save must clear away its partial file, and the old save must not be taken for
    // damaged.
    EXPECT_EQ(files.find(".tmp"), std::string::npos) << files;
    EXPECT_EQ(files.find(".damaged"), std::string::npos) << files;
}

}  // namespace
