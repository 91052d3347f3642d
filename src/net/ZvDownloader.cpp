#include "net/ZvDownloader.h"

#include <algorithm>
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

int ZvDownloader::saveBody(const lark::HttpResponse& response) const {
    // The name comes with the request: one that could leave the writable directory is refused.
    if (!ZvZipUtility::isSafeEntryName(fileName_)) {
        return RESULT_NOT_WRITTEN;
    }
    lark::FileUtils* files = lark::FileUtils::getInstance();
    std::string path = files->getWritablePath() + fileName_;
    // The body goes to a side file first: only a complete write replaces the old file.
    std::string partial = path + ".part";
    const std::vector<char>& body = response.getResponseData();
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    if (out && !body.empty()) {
        out.write(body.data(), static_cast<std::streamsize>(body.size()));
    }
    out.close();
    std::error_code error;
    if (!out) {
        std::filesystem::remove(partial, error);
        return RESULT_NOT_WRITTEN;
    }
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
            return;  // cancelled or timed out already
        }
    }
    int code = response && response->isSucceed() ? saveBody(*response) : RESULT_FAILED;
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
