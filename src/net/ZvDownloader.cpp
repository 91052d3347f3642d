#include "net/ZvDownloader.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/platform/FileUtils.h"
#include "net/ZvZipUtility.h"

std::list<ZvDownloader*> ZvDownloader::curDownloadList;
std::mutex ZvDownloader::m1;

ZvDownloader* ZvDownloader::downloadFile(const char* url, const char* fileName, Callback callback,
                                         float timeout) {
    auto* downloader = new ZvDownloader();
    downloader->autorelease();
    downloader->callback_ = std::move(callback);
    downloader->url_ = url ? url : "";
    downloader->fileName_ = fileName ? fileName : "";
    downloader->tempName_ = downloader->fileName_ + ".tmp";
    downloader->timeout_ = timeout;
    static std::atomic<unsigned> downloads{0};
    downloader->serial_ = ++downloads;
    downloader->retain();  // the list's reference
    {
        std::lock_guard lock(m1);
        curDownloadList.push_back(downloader);
    }
    downloader->startDownloadFile();
    return downloader;
}

void ZvDownloader::startDownloadFile() {
    lark::HttpRequest* request = lark::HttpRequest::create();
    request->setUrl(url_);
    request->setRequestType(lark::HttpRequest::Type::GET);
    request->setTag("downloader");
    request->setResponseFile(partialPath());
    request->setMaxResponseBytes(MAX_FILE_BYTES);
    retain();  // kept alive until the answer has been handled
    request->setResponseCallback([this](lark::HttpClient* client, lark::HttpResponse* response) {
        onDownloadRequestCompleted(client, response);
        release();
    });
    lark::HttpClient::getInstance()->send(request);
    request->release();
}

bool ZvDownloader::removePending(ZvDownloader* downloader) {
    std::lock_guard lock(m1);
    auto found = std::find(curDownloadList.begin(), curDownloadList.end(), downloader);
    if (found == curDownloadList.end()) {
        return false;
    }
    curDownloadList.erase(found);
    return true;
}

size_t ZvDownloader::pendingCount() {
    std::lock_guard lock(m1);
    return curDownloadList.size();
}

std::string ZvDownloader::partialPath() const {
    // The name comes with the request: one that could leave the writable directory is refused.
    if (!ZvZipUtility::isSafeEntryName(fileName_)) {
        return "";
    }
    // The body goes to a side file of its own first: only a complete write replaces the old
    // file, and two downloads of one name never write into each other's.
    return lark::FileUtils::getInstance()->getWritablePath() + fileName_ + "." +
           std::to_string(serial_) + ".part";
}

int ZvDownloader::saveBody() const {
    std::string partial = partialPath();
    if (partial.empty()) {
        return RESULT_NOT_WRITTEN;
    }
    std::string path = lark::FileUtils::getInstance()->getWritablePath() + fileName_;
    std::error_code error;
    std::filesystem::rename(partial, path, error);
    if (error) {
        std::filesystem::remove(partial, error);
        return RESULT_NOT_WRITTEN;
    }
    return RESULT_SAVED;
}

void ZvDownloader::onDownloadRequestCompleted(lark::HttpClient*, lark::HttpResponse* response) {
    {
        std::lock_guard lock(m1);
        if (std::find(curDownloadList.begin(), curDownloadList.end(), this) ==
            curDownloadList.end()) {
            // Cancelled or timed out already: only the streamed body is left to clear.
            std::error_code error;
            std::filesystem::remove(partialPath(), error);
            return;
        }
    }
    int code = RESULT_FAILED;
    if (response && response->isSucceed()) {
        code = saveBody();
    } else {
        code = response && response->isFileFailed() ? RESULT_NOT_WRITTEN : RESULT_FAILED;
    }
    if (std::string partial = partialPath(); code != RESULT_SAVED && !partial.empty()) {
        std::error_code error;
        std::filesystem::remove(partial, error);  // a failed or cut-off body replaces nothing
    }
    if (callback_) {
        callback_(code, fileName_.c_str());
    }
    if (removePending(this)) {
        release();
    }
}

void ZvDownloader::checkTimeOutList(float dt) {
    ZvDownloader* expired = nullptr;
    {
        std::lock_guard lock(m1);
        for (ZvDownloader* downloader : curDownloadList) {
            downloader->elapsed_ += dt;
            if (downloader->elapsed_ >= downloader->timeout_) {
                expired = downloader;
            }
        }
        if (expired) {
            curDownloadList.remove(expired);
        }
    }
    // The callback runs with the lock released, so it may start or cancel downloads.
    if (expired) {
        if (expired->callback_) {
            expired->callback_(RESULT_TIMEOUT, "");
        }
        expired->release();
    }
}

void ZvDownloader::cancelDownload(ZvDownloader* downloader) {
    if (removePending(downloader)) {
        downloader->release();
    }
}

void ZvDownloader::cancelAllDownloader() {
    std::list<ZvDownloader*> cancelled;
    {
        std::lock_guard lock(m1);
        cancelled.swap(curDownloadList);
    }
    for (ZvDownloader* downloader : cancelled) {
        downloader->release();
    }
}
