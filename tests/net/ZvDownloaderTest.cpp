#include "net/ZvDownloader.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include "engine/platform/FileUtils.h"
#include "tests/net/FakeHttpServer.h"
#include "tests/net/MainThreadQueue.h"
#include "tests/support/TempFolder.h"

using meadow::testing::FakeHttpServer;
using meadow::testing::FakeReply;

namespace {

struct Result {
    int code = -1;
    std::string text;
    int calls = 0;
};

class DownloaderTest : public testing::Test {
  protected:
    void SetUp() override {
        meadow::testing::useTestMainThread();
        lark::FileUtils::getInstance()->setWritablePath(folder.path());
    }
    void TearDown() override {
        ZvDownloader::cancelAllDownloader();
        meadow::testing::useTestMainThread().runPending();
        lark::AutoreleasePool::getInstance().clear();
    }
    ZvDownloader::Callback recorder(Result& result) {
        return [&result](int code, const char* text) {
            result.code = code;
            result.text = text;
            ++result.calls;
        };
    }
    // Runs the main thread's work until the callback came, for at most a generous while.
    bool waitFor(const Result& result) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (result.calls == 0 && std::chrono::steady_clock::now() < deadline) {
            meadow::testing::useTestMainThread().runPending();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return result.calls > 0;
    }
    // The client answers requests one after another: once a later download has called back,
    // every answer to an earlier one has been handled on the main thread too. The server's
    // reply stays as the test set it, so the earlier requests are answered just as planned.
    void waitUntilEarlierAnswersAreHandled() {
        EXPECT_EQ(downloadNow("marker.bin"), ZvDownloader::RESULT_SAVED);
    }
    // Downloads the server's reply into `name`; the callback's code, or -1 without a callback.
    int downloadNow(const std::string& name) {
        Result result;
        ZvDownloader::downloadFile(server.baseUrl().c_str(), name.c_str(), recorder(result));
        return waitFor(result) ? result.code : -1;
    }

    // True when a side file of a download is left in the folder.
    bool hasPartialFiles() const {
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            if (entry.path().extension() == ".part") {
                return true;
            }
        }
        return false;
    }

    TempFolder folder;
    FakeHttpServer server;
};

TEST_F(DownloaderTest, SavesTheBodyByteForByte) {
    std::string body("map\0data\r\n", 10);
    server.setReply({200, body});
    folder.write("level.bin", "an older, longer file");
    Result result;
    ZvDownloader::downloadFile((server.baseUrl() + "level.bin").c_str(), "level.bin",
                               recorder(result));
    ASSERT_TRUE(waitFor(result));
    EXPECT_EQ(result.code, ZvDownloader::RESULT_SAVED);
    EXPECT_EQ(result.text, "level.bin");
    EXPECT_EQ(folder.read("level.bin"), body);
    EXPECT_EQ(ZvDownloader::pendingCount(), 0u);
}

TEST_F(DownloaderTest, FailuresAndUnsafeNamesReportTheirCodes) {
    server.setReply({404, "missing"});
    Result failed;
    ZvDownloader::downloadFile(server.baseUrl().c_str(), "a.bin", recorder(failed));
    ASSERT_TRUE(waitFor(failed));
    EXPECT_EQ(failed.code, ZvDownloader::RESULT_FAILED);
    EXPECT_FALSE(folder.has("a.bin"));

    server.setReply({200, "escaped"});
    Result refused;
    ZvDownloader::downloadFile(server.baseUrl().c_str(), "../escaped.bin", recorder(refused));
    ASSERT_TRUE(waitFor(refused));
    EXPECT_EQ(refused.code, ZvDownloader::RESULT_NOT_WRITTEN);
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "../escaped.bin"));
}

TEST_F(DownloaderTest, AnUnsafeNameIsRefusedBeforeAnyRequestIsMade) {
    server.setReply({200, "escaped"});
    const std::string refusedUrl = server.baseUrl() + "refused";
    for (const char* name : {"../escaped.bin", "/tmp/escaped.bin", "maps/../../escaped.bin",
                             "maps\\..\\escaped.bin", ""}) {
        SCOPED_TRACE(name);
        Result refused;
        ZvDownloader::downloadFile(refusedUrl.c_str(), name, recorder(refused));
        // Told later on the main thread, as an answer would be, never inside the call.
        EXPECT_EQ(refused.calls, 0);
        ASSERT_TRUE(waitFor(refused));
        EXPECT_EQ(refused.code, ZvDownloader::RESULT_NOT_WRITTEN);
        EXPECT_EQ(refused.text, name);
        EXPECT_EQ(refused.calls, 1);
    }
    // A refusal cancelled before it is told is never told.
    Result cancelled;
    ZvDownloader::cancelDownload(
        ZvDownloader::downloadFile(refusedUrl.c_str(), "../late.bin", recorder(cancelled)));
    waitUntilEarlierAnswersAreHandled();
    EXPECT_EQ(cancelled.calls, 0);
    EXPECT_EQ(ZvDownloader::pendingCount(), 0u);
    // The server heard the marker's request only.
    for (const auto& request : server.waitForRequests(1)) {
        EXPECT_EQ(request.target.find("refused"), std::string::npos) << request.target;
    }
    EXPECT_EQ(server.waitForRequests(1).size(), 1u);
    EXPECT_FALSE(hasPartialFiles());
}

// A link in the writable folder, at the file's own name or on the way to it, leads nowhere:
// the first is replaced by the file, the second refuses the download.
TEST_F(DownloaderTest, LinksInTheWritableFolderAreNoWayOut) {
    TempFolder elsewhere;
    elsewhere.write("level.bin", "untouched");
    std::filesystem::create_directory_symlink(elsewhere.path(), folder.file("maps"));
    std::filesystem::create_symlink(elsewhere.file("level.bin"), folder.file("level.bin"));
    server.setReply({200, "downloaded"});
    EXPECT_EQ(downloadNow("maps/level.bin"), ZvDownloader::RESULT_NOT_WRITTEN);
    EXPECT_EQ(downloadNow("maps/new.bin"), ZvDownloader::RESULT_NOT_WRITTEN);
    EXPECT_EQ(downloadNow("level.bin"), ZvDownloader::RESULT_SAVED);
    EXPECT_FALSE(std::filesystem::is_symlink(folder.file("level.bin")));
    EXPECT_EQ(folder.read("level.bin"), "downloaded");
    EXPECT_EQ(elsewhere.read("level.bin"), "untouched");
    EXPECT_FALSE(elsewhere.has("new.bin"));
    EXPECT_FALSE(hasPartialFiles());
}

// A body shorter than its length, cut inside a chunk or inside the headers, or a redirect: the old
// file stays as it was and no side file is left.
TEST_F(DownloaderTest, ACutOrRedirectedBodyReplacesNothing) {
    folder.write("level.bin", "the old file");
    for (const std::string& raw : std::vector<std::string>{
             "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\npart of it",
             "HTTP/1.1 200 OK\r\nContent-Le", "HTTP/1.1 200 OK\r\n",
             "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n400\r\npart of it",
             "HTTP/1.1 302 Found\r\nLocation: " + server.baseUrl() +
                 "other\r\nContent-Length: 4\r\n\r\nmove"}) {
        server.setReply({200, "", 0, false, false, raw});
        EXPECT_EQ(downloadNow("level.bin"), ZvDownloader::RESULT_FAILED) << raw;
        EXPECT_EQ(folder.read("level.bin"), "the old file") << raw;
        EXPECT_FALSE(hasPartialFiles()) << raw;
    }
}

TEST_F(DownloaderTest, AFileThatCannotBeWrittenIsNotReportedAsSaved) {
    server.setReply({200, "fresh body"});
    // The target's folder does not exist: the file cannot even be opened.
    EXPECT_EQ(downloadNow("missing/level.bin"), ZvDownloader::RESULT_NOT_WRITTEN);
    EXPECT_FALSE(folder.has("missing"));

    // A folder with something in it stands where the file should go: it cannot be replaced.
    std::filesystem::create_directories(folder.file("level.bin/keep"));
    EXPECT_EQ(downloadNow("level.bin"), ZvDownloader::RESULT_NOT_WRITTEN);
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("level.bin/keep")));
    EXPECT_FALSE(hasPartialFiles());  // no half-written leftovers
}

TEST_F(DownloaderTest, AWriteThatStopsHalfwayKeepsTheOldFile) {
    folder.write("map.bin", "old");
    // Files of this process may not grow past 8 bytes: the write opens but cannot finish.
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = 8;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    server.setReply({200, std::string(4096, 'm')});
    int code = downloadNow("map.bin");
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(code, ZvDownloader::RESULT_NOT_WRITTEN);
    EXPECT_EQ(folder.read("map.bin"), "old");
    EXPECT_FALSE(hasPartialFiles());
}

TEST_F(DownloaderTest, AnEndlessBodyIsCutOffAtTheCapAndReplacesNothing) {
    folder.write("big.bin", "old");
    server.setReply({200, "0123456789abcdef", 0, false, true});
    EXPECT_EQ(downloadNow("big.bin"), ZvDownloader::RESULT_FAILED);
    EXPECT_EQ(folder.read("big.bin"), "old");
    EXPECT_FALSE(hasPartialFiles());
    // The client stopped reading at the cap; the kernel's socket buffers hold the rest.
    EXPECT_LT(server.endlessBytesSent(), ZvDownloader::MAX_FILE_BYTES + (16u << 20));
}

TEST_F(DownloaderTest, ATimedOutDownloadIgnoresItsLateAnswer) {
    server.setReply({200, "late", 300});
    Result result;
    ZvDownloader::downloadFile(server.baseUrl().c_str(), "late.bin", recorder(result), 2.0f);
    ZvDownloader::checkTimeOutList(1.0f);
    EXPECT_EQ(result.calls, 0);
    ZvDownloader::checkTimeOutList(1.0f);
    EXPECT_EQ(result.code, ZvDownloader::RESULT_TIMEOUT);
    EXPECT_EQ(result.text, "");
    waitUntilEarlierAnswersAreHandled();
    EXPECT_EQ(result.calls, 1);
    EXPECT_FALSE(folder.has("late.bin"));
    EXPECT_FALSE(hasPartialFiles());
}

TEST_F(DownloaderTest, CancelledDownloadsNeverCallBack) {
    server.setReply({200, "body", 100});
    Result first, second;
    ZvDownloader* one =
        ZvDownloader::downloadFile(server.baseUrl().c_str(), "1.bin", recorder(first));
    ZvDownloader::downloadFile(server.baseUrl().c_str(), "2.bin", recorder(second));
    ZvDownloader::cancelDownload(one);
    EXPECT_EQ(ZvDownloader::pendingCount(), 1u);
    ASSERT_TRUE(waitFor(second));
    ZvDownloader::cancelAllDownloader();
    waitUntilEarlierAnswersAreHandled();
    EXPECT_EQ(first.calls, 0);
    EXPECT_FALSE(folder.has("1.bin"));
}

}  // namespace
