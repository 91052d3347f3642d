#include "net/ZvDownloader.h"

#include <gtest/gtest.h>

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
    bool waitFor(const Result& result) {
        return meadow::testing::useTestMainThread().runUntil([&] { return result.calls > 0; });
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

TEST_F(DownloaderTest, ATimedOutDownloadIgnoresItsLateAnswer) {
    server.setReply({200, "late", 300});
    Result result;
    ZvDownloader::downloadFile(server.baseUrl().c_str(), "late.bin", recorder(result), 2.0f);
    ZvDownloader::checkTimeOutList(1.0f);
    EXPECT_EQ(result.calls, 0);
    ZvDownloader::checkTimeOutList(1.0f);
    EXPECT_EQ(result.code, ZvDownloader::RESULT_TIMEOUT);
    EXPECT_EQ(result.text, "");
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
    meadow::testing::useTestMainThread().runUntil(
        [&] { return std::chrono::steady_clock::now() >= until; });
    EXPECT_EQ(result.calls, 1);
    EXPECT_FALSE(folder.has("late.bin"));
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
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    meadow::testing::useTestMainThread().runUntil(
        [&] { return std::chrono::steady_clock::now() >= until; });
    EXPECT_EQ(first.calls, 0);
    EXPECT_FALSE(folder.has("1.bin"));
}

}  // namespace
