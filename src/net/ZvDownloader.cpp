#include "net/ZvDownloader.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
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
    downloader->timeout_ = timeout;
    static std::atomic<unsigned> downloads{0};
    downloader->serial_ = ++downloads;
    downloader->partial_ = downloader->partialPath();
    downloader->retain();  // the list's reference
    {
        std::lock_guard lock(m1);
        curDownloadList.push_back(downloader);
    }
    downloader->startDownloadFile();
    return downloader;
}

void ZvDownloader::startDownloadFile() {
    if (partial_.empty()) {
        // A name that could leave the writable directory is refused before any byte is fetched.
        // The refusal still comes later on the main thread, as an answer would, so a caller can
        // keep the downloader it was handed (or cancel it) before its callback runs.
        retain();
        std::shared_ptr<ZvDownloader> self(this, [](ZvDownloader* d) { d->release(); });
        lark::HttpClient::getInstance()->deliverLater([self] { self->finish(RESULT_NOT_WRITTEN); });
        return;
    }
    lark::HttpRequest* request = lark::HttpRequest::create();
    request->setUrl(url_);
    request->setRequestType(lark::HttpRequest::Type::GET);
    request->setTag("downloader");
    request->setResponseFile(partial_);
    request->setMaxResponseBytes(MAX_FILE_BYTES);
    transferCancelled_ = request->getCancelFlag();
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
    // The name comes with the request: one that could leave the writable directory is refused,
    // and so is one whose folders there hold a link (which would lead the write elsewhere).
    if (!ZvZipUtility::isSafeEntryName(fileName_) || leadsThroughLink()) {
        return "";
    }
    // The body goes to a side file of its own first: only a complete write replaces the old
    // file, and two downloads of one name never write into each other's.
    return lark::FileUtils::getInstance()->getWritablePath() + fileName_ + "." +
           std::to_string(serial_) + ".part";
}

bool ZvDownloader::leadsThroughLink() const {
    return ZvZipUtility::passesThroughLink(lark::FileUtils::getInstance()->getWritablePath(),
                                           fileName_);
}

int ZvDownloader::saveBody() const {
    if (leadsThroughLink()) {  // a link put on the way while the body came
        return RESULT_NOT_WRITTEN;
    }
    std::string path = lark::FileUtils::getInstance()->getWritablePath() + fileName_;
    std::error_code error;
    std::filesystem::rename(partial_, path, error);
    return error ? RESULT_NOT_WRITTEN : RESULT_SAVED;
}

bool ZvDownloader::isPending() const {
    std::lock_guard lock(m1);
    return std::find(curDownloadList.begin(), curDownloadList.end(), this) != curDownloadList.end();
}

void ZvDownloader::onDownloadRequestCompleted(lark::HttpClient*, lark::HttpResponse* response) {
    int code = RESULT_FAILED;
    if (!isPending()) {
        // Cancelled or timed out already: the streamed body is cleared below, nobody is told.
    } else if (response && response->isSucceed()) {
        code = saveBody();
    } else {
        code = response && response->isFileFailed() ? RESULT_NOT_WRITTEN : RESULT_FAILED;
    }
    if (code != RESULT_SAVED) {
        std::error_code error;
        std::filesystem::remove(partial_, error);  // a failed or cut-off body replaces nothing
    }
    finish(code);
}

void ZvDownloader::finish(int code) {
    if (!isPending()) {
        return;  // cancelled or timed out: the callback is never called
    }
    if (callback_) {
        callback_(code, fileName_.c_str());
    }
    if (removePending(this)) {
        release();
    }
}

void ZvDownloader::abandonTransfer() {
    if (transferCancelled_) {
        *transferCancelled_ = true;  // its answer still comes, and clears the side file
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
        expired->abandonTransfer();
        if (expired->callback_) {
            expired->callback_(RESULT_TIMEOUT, "");
        }
        expired->release();
    }
}

void ZvDownloader::cancelDownload(ZvDownloader* downloader) {
    if (removePending(downloader)) {
        downloader->abandonTransfer();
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
        downloader->abandonTransfer();
        downloader->release();
    }
}
