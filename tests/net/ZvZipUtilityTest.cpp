/*
 * Round-trips archives through ZvZipUtility and checks what it refuses to read or unpack. The
 * fixture's write() packs one entry and read() fetches one back, each through a utility object of
 * its own, so only the file on disk links the two. Other tests drive one object by hand in the
 * order it needs: create or open, then add or extract, then close. Archives the utility would not
 * write itself come from zip and python3, run by shell() in the fixture's folder, so those tools
 * must be installed.
 */
#include "net/ZvZipUtility.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/TempFolder.h"

namespace {

class ZipTest : public testing::Test {
  protected:
    bool write(const std::string& name, const std::string& bytes, const char* password) {
        ZvZipUtility* zip = ZvZipUtility::create();
        bool ok = zip->createZipFile(folder.file(name).c_str(), password) &&
                  zip->addFileToZipWithMemory(bytes.data(), bytes.size(), "entry.txt");
        // Closing comes first in the condition so that it also runs after a failed create or add;
        // with the operands swapped, a failed add would leave the archive open.
        return zip->closeZipFile() && ok;
    }
    // The entry's bytes, or nullopt when they do not come back.
    std::optional<std::string> read(const std::string& name, const char* password) {
        ZvZipUtility* zip = ZvZipUtility::create();
        std::optional<std::string> result;
        // A failed open and a failed read both end as nullopt, so callers cannot tell a wrong
        // password from a damaged file. An entry of zero bytes gives an empty string instead.
        if (zip->unzipOpenFile(folder.file(name).c_str(), password)) {
            unsigned char* data = nullptr;
            unsigned long length = 0;
            if (zip->unzipFileToMemory(&data, &length)) {
                result = std::string(reinterpret_cast<char*>(data), length);
                // The buffer belongs to the caller once the read succeeds and is released with
                // free, not delete. The string above has already copied its bytes.
                std::free(data);
            }
        }
        zip->unzipCloseFile();
        return result;
    }
    // Returns the raw status from std::system, 0 only if both the cd and the command succeeded.
    // The cd happens in a child shell, so the test process keeps its own working directory.
    int shell(const std::string& command) {
        return std::system(("cd " + folder.path() + " && " + command).c_str());
    }
    TempFolder folder;
};

TEST_F(ZipTest, BytesComeBackOnlyWithTheRightPassword) {
    std::string bytes = "<?1.0?>\n<ROOT>\n    <a>1</a>\n</ROOT>\n" + std::string(3000, 'z');
    ASSERT_TRUE(write("a.zip", bytes, "secret"));
    EXPECT_EQ(read("a.zip", "secret"), bytes);
    EXPECT_EQ(read("a.zip", "wrong"), std::nullopt);
    EXPECT_EQ(read("a.zip", nullptr), std::nullopt);
}

TEST_F(ZipTest, EmptyEntriesPlainArchivesAndReplacedFiles) {
    // Creating must replace what stands at the path, be it a foreign file or an earlier archive:
    // the read after the second write expects "second", not the empty entry of the first.
    folder.write("b.zip", "an older file that is not a zip");
    ASSERT_TRUE(write("b.zip", "", nullptr));
    EXPECT_EQ(read("b.zip", nullptr), "");
    ASSERT_TRUE(write("b.zip", "second", nullptr));
    EXPECT_EQ(read("b.zip", nullptr), "second");
    EXPECT_EQ(read("missing.zip", nullptr), std::nullopt);
    folder.write("c.zip", "garbage");
    EXPECT_EQ(read("c.zip", nullptr), std::nullopt);
}

TEST_F(ZipTest, AnEmptyEntryWithoutABufferRoundTrips) {
    ZvZipUtility* zip = ZvZipUtility::create();
    ASSERT_TRUE(zip->createZipFile(folder.file("e.zip").c_str(), "secret"));
    EXPECT_TRUE(zip->addFileToZipWithMemory(nullptr, 0, "empty.txt"));
    ASSERT_TRUE(zip->closeZipFile());
    ASSERT_TRUE(zip->unzipOpenFile(folder.file("e.zip").c_str(), "secret"));
    unsigned char* data = nullptr;
    // Starts at a value the call must overwrite, so the 0 expected below cannot be a leftover.
    unsigned long length = 99;
    ASSERT_TRUE(zip->unzipFileToMemory(&data, &length));
    EXPECT_NE(data, nullptr);  // a buffer the caller can always free
    EXPECT_EQ(length, 0u);
    std::free(data);
    zip->unzipCloseFile();
}

TEST_F(ZipTest, OnlyZipArchivesOpen) {
    ZvZipUtility* zip = ZvZipUtility::create();
    // Starts with the two letters of a zip signature but has none of the records that follow, so
    // opening must look further than those.
    folder.write("garbage.zip", "PK but not really");
    EXPECT_FALSE(zip->unzipOpenFile(folder.file("garbage.zip").c_str(), nullptr));
    unsigned char* data = nullptr;
    unsigned long length = 0;
    EXPECT_FALSE(zip->unzipFileToMemory(&data, &length));  // nothing is open
    ASSERT_TRUE(write("real.zip", "x", nullptr));
    EXPECT_TRUE(zip->unzipOpenFile(folder.file("real.zip").c_str(), nullptr));
    EXPECT_TRUE(zip->unzipCloseFile());
}

TEST_F(ZipTest, ClosingWithoutAnArchiveOnlyForgetsThePassword) {
    ZvZipUtility* zip = ZvZipUtility::create();
    EXPECT_FALSE(zip->closeZipFile());
    EXPECT_TRUE(zip->unzipCloseFile());
    EXPECT_FALSE(zip->addFileToZipWithMemory("x", 1, "x"));
}

TEST_F(ZipTest, StandardToolsReadWhatTheGameWritesAndTheOtherWayRound) {
    ASSERT_TRUE(write("game.zip", "from the game", "pw"));
    EXPECT_EQ(shell("unzip -qq -P pw -p game.zip entry.txt | grep -qx 'from the game'"), 0);
    // Compression type 8 is deflate; a failed assert makes python3 exit with a nonzero status.
    EXPECT_EQ(shell("python3 -c \"import zipfile;z=zipfile.ZipFile('game.zip');"
                    "i=z.infolist()[0];assert i.compress_type==8;"
                    "assert z.read('entry.txt',pwd=b'pw')==b'from the game'\""),
              0);
    folder.write("tool.txt", "from a tool");
    ASSERT_EQ(shell("zip -q -9 -P pw tool.zip tool.txt"), 0);
    EXPECT_EQ(read("tool.zip", "pw"), "from a tool");
    EXPECT_EQ(read("tool.zip", "nope"), std::nullopt);
}

TEST_F(ZipTest, AddsFilesFromDisk) {
    folder.write("src.txt", "disk bytes");
    ZvZipUtility* zip = ZvZipUtility::create();
    ASSERT_TRUE(zip->createZipFile(folder.file("d.zip").c_str(), nullptr));
    // A file that cannot be read makes the add fail, yet the archive stays usable: the next add
    // and the close still succeed.
    EXPECT_FALSE(zip->addFileToZip(folder.file("none.txt").c_str(), "none.txt"));
    EXPECT_TRUE(zip->addFileToZip(folder.file("src.txt").c_str(), "src.txt"));
    EXPECT_TRUE(zip->closeZipFile());
    EXPECT_EQ(read("d.zip", nullptr), "disk bytes");

    // Three bytes for a ten-byte file force the checksum to be carried over several reads, such as
    // 3 + 3 + 3 + 1. The expected value comes from one zlib call over all ten.
    unsigned char buffer[3];
    unsigned long crc = 0;
    EXPECT_EQ(getFileCrc(folder.file("src.txt").c_str(), buffer, sizeof buffer, &crc), 0);
    const char* bytes = "disk bytes";
    EXPECT_EQ(crc, crc32(0, reinterpret_cast<const Bytef*>(bytes), 10));
    EXPECT_EQ(getFileCrc(folder.file("none.txt").c_str(), buffer, sizeof buffer, &crc), -1);
}

TEST_F(ZipTest, ExtractionStaysInsideItsFolder) {
    shell("mkdir -p out && printf ok > good.txt && zip -q ok.zip good.txt");
    ZvZipUtility* zip = ZvZipUtility::create();
    ASSERT_TRUE(zip->unzipOpenFile(folder.file("ok.zip").c_str(), nullptr));
    // Only the folder part of the target path counts: the entry keeps its own name and lands in
    // out/good.txt, not out/anything.
    EXPECT_TRUE(zip->unzipFile(folder.file("out/anything").c_str(), false));
    zip->unzipCloseFile();
    EXPECT_EQ(folder.read("out/good.txt"), "ok");

    // An absolute name aims at a fresh folder of its own, so nothing else can have made it.
    TempFolder elsewhere;
    std::string absolute = elsewhere.file("evil.txt");
    // A climb at the start, an absolute path, a climb behind a folder name, and one with a
    // backslash. In the last, four backslashes here are two in the command, the shell's double
    // quotes make them one, and Python keeps it because \e is no escape, so the entry is named
    // ..\evil.txt.
    for (const char* evil :
         {"../evil.txt", absolute.c_str(), "a/../../evil.txt", "..\\\\evil.txt"}) {
        shell(std::string("python3 -c \"import zipfile;zipfile.ZipFile('bad.zip','w')"
                          ".writestr('") +
              evil + "','x')\"");
        ASSERT_TRUE(zip->unzipOpenFile(folder.file("bad.zip").c_str(), nullptr)) << evil;
        EXPECT_FALSE(zip->unzipFile(folder.file("out/x").c_str(), false)) << evil;
        zip->unzipCloseFile();
        EXPECT_FALSE(folder.has("evil.txt")) << evil;
    }
    EXPECT_FALSE(elsewhere.has("evil.txt"));
    EXPECT_FALSE(ZvZipUtility::isSafeEntryName(""));
    EXPECT_TRUE(ZvZipUtility::isSafeEntryName("maps/a..b.xml"));
}

// What an archive or the folder it goes to may hold to lead a write elsewhere: links and devices
// as entries, and links already in the folder, at the entry's name or on the way to it.
TEST_F(ZipTest, ExtractionWritesNoWhereButNewFilesInsideItsFolder) {
    TempFolder elsewhere;
    elsewhere.write("victim.txt", "untouched");
    const std::string victim = elsewhere.file("victim.txt");
    const std::string away = elsewhere.path();
    struct Case {
        const char* name;
        std::string entries;  // python: a list of (name, unix mode, bytes)
        std::string planted;  // shell commands run in out/ before extracting
        bool extracted;
        const char* file;      // a file of out/ to look at afterwards ("" for none)
        const char* contents;  // what it holds then; nullptr: it must not exist
    };
    const Case cases[] = {
        {"a link entry", "[('link', 0o120777, b'" + victim + "')]", "", false, "link", nullptr},
        {"a link entry, then a file through it",
         "[('d', 0o120777, b'" + away + "'), ('d/victim.txt', 0o100644, b'x')]", "", false, "d",
         nullptr},
        {"a device entry", "[('dev', 0o020644, b'')]", "", false, "dev", nullptr},
        {"a link planted at the entry's name", "[('good.txt', 0o100644, b'new')]",
         "ln -s " + victim + " good.txt", true, "good.txt", "new"},
        {"a link planted on the way", "[('sub/victim.txt', 0o100644, b'x')]",
         "ln -s " + away + " sub", false, "", nullptr},
        {"duplicate entries: the later one stands",
         "[('twice.txt', 0o100644, b'first'), ('twice.txt', 0o100644, b'second')]", "", true,
         "twice.txt", "second"},
        {"a folder entry, then a file in it",
         "[('f/', 0o040755, b''), ('f/a.txt', 0o100644, b'a')]", "", true, "f/a.txt", "a"},
    };
    for (const Case& c : cases) {
        // remove_all deletes links themselves and does not follow them, so clearing out/ after a
        // planted link leaves the folder it points to alone.
        std::filesystem::remove_all(folder.file("out"));
        std::filesystem::remove(folder.file("hostile.zip"));
        shell("mkdir out && cd out && true " + (c.planted.empty() ? "" : "&& " + c.planted));
        // create_system 3 marks the entry as made on Unix, where the upper 16 bits of
        // external_attr hold the file mode: 0o120777, a link, becomes 0xA1FF0000.
        shell(
            "python3 -c \"import zipfile\n"
            "with zipfile.ZipFile('hostile.zip','w') as z:\n"
            "  for name, mode, data in " +
            c.entries +
            ":\n"
            "    info = zipfile.ZipInfo(name); info.create_system = 3\n"
            "    info.external_attr = mode << 16; z.writestr(info, data)\"");
        ASSERT_TRUE(folder.has("hostile.zip")) << c.name;
        ZvZipUtility* zip = ZvZipUtility::create();
        ASSERT_TRUE(zip->unzipOpenFile(folder.file("hostile.zip").c_str(), nullptr)) << c.name;
        EXPECT_EQ(zip->unzipFile(folder.file("out/x").c_str(), false), c.extracted) << c.name;
        zip->unzipCloseFile();
        EXPECT_EQ(elsewhere.read("victim.txt"), "untouched") << c.name;
        // victim.txt is the single file put there, so a count above 1 shows a write under another
        // name.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(away),
                                std::filesystem::directory_iterator()),
                  1)
            << c.name << ": a file written elsewhere";
        if (*c.file) {
            const std::string path = folder.file(std::string("out/") + c.file);
            // symlink_status looks at the link itself. Following it would report the victim's
            // regular file and miss that a planted link was still in place.
            const auto status = std::filesystem::symlink_status(path);
            if (c.contents) {
                EXPECT_TRUE(std::filesystem::is_regular_file(status)) << c.name;
                EXPECT_EQ(folder.read(std::string("out/") + c.file), c.contents) << c.name;
            } else {
                EXPECT_FALSE(std::filesystem::exists(status)) << c.name;
            }
        }
    }
}

TEST_F(ZipTest, ArchivesBeyondTheLimitsAreRefusedWithoutExpandingThem) {
    // A bomb: one entry of zeros compressing a thousandfold, past both the memory and the
    // extraction caps; and an archive of more entries than allowed.
    const size_t bomb = ZvZipUtility::MAX_EXTRACT_BYTES + (1u << 20);
    // bomb >> 20 is the number of 1 MiB blocks to write. Rounding down still ends past the cap,
    // since a whole extra MiB was added first.
    shell(
        "python3 -c \"import zipfile\n"
        "with zipfile.ZipFile('bomb.zip','w',zipfile.ZIP_DEFLATED) as z:\n"
        "  with z.open('zeros','w',force_zip64=False) as f:\n"
        "    [f.write(bytes(1<<20)) for _ in range(" +
        std::to_string(bomb >> 20) +
        ")]\n"
        "with zipfile.ZipFile('many.zip','w') as z:\n"
        "  [z.writestr(str(i),'x') for i in range(" +
        std::to_string(ZvZipUtility::MAX_ENTRIES + 1) + ")]\"");
    ASSERT_TRUE(folder.has("bomb.zip"));
    EXPECT_EQ(read("bomb.zip", nullptr), std::nullopt);

    ZvZipUtility* zip = ZvZipUtility::create();
    // An oversized entry does not stop the archive from opening, so reading to memory and
    // extracting to disk each have to refuse it.
    ASSERT_TRUE(zip->unzipOpenFile(folder.file("bomb.zip").c_str(), nullptr));
    EXPECT_FALSE(zip->unzipFile(folder.file("out/x").c_str(), false));
    zip->unzipCloseFile();
    EXPECT_FALSE(folder.has("out/zeros")) << "the entry cut off at the cap stays behind";

    ASSERT_TRUE(folder.has("many.zip"));
    // Too many entries are refused already at opening, unlike one entry that is too large.
    EXPECT_FALSE(zip->unzipOpenFile(folder.file("many.zip").c_str(), nullptr));
    zip->unzipCloseFile();
}

}  // namespace
