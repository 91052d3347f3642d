// Fetches one file over HTTP GET into the writable directory, with a time-out driven by the
// shared one-second tick and one completion callback.
#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>

#include "engine/base/Ref.h"

namespace lark {
class HttpClient;
class HttpResponse;
}  // namespace lark

class ZvDownloader : public lark::Ref {
  public:
    using Callback = std::function<void(int code, const char* text)>;

    static constexpr int RESULT_SAVED = 0;
    static constexpr int RESULT_FAILED = 101;
    static constexpr int RESULT_NOT_WRITTEN = 102;
    static constexpr int RESULT_TIMEOUT = 103;
    static constexpr float DEFAULT_TIMEOUT = 30.0f;
    /// The largest file fetched; it is written to disk as it arrives, never held in memory.
    static constexpr size_t MAX_FILE_BYTES = 64u << 20;

    /// Starts a download into writable directory + fileName; the downloader is listed until it
    /// completes, times out or is cancelled.
    static ZvDownloader* downloadFile(const char* url, const char* fileName, Callback callback,
                                      float timeout = DEFAULT_TIMEOUT);
    /// Advances every pending download's clock; reports at most one time-out per call.
    static void checkTimeOutList(float dt);
    /// Forgets a download; its callback is never called.
    static void cancelDownload(ZvDownloader* downloader);
    static void cancelAllDownloader();
    static size_t pendingCount();

    void startDownloadFile();
    void onDownloadRequestCompleted(lark::HttpClient* client, lark::HttpResponse* response);

  private:
    ZvDownloader() = default;
    static bool removePending(ZvDownloader* downloader);
    /// The side file the body is streamed to, or "" when the name could leave the writable
    /// directory.
    std::string partialPath() const;
    /// True when a folder of the file name inside the writable directory is a link.
    bool leadsThroughLink() const;
    /// Puts the streamed body in place of the target; the result code of the download.
    int saveBody() const;
    /// Still listed: neither cancelled nor timed out nor finished.
    bool isPending() const;
    /// Tells the caller `code` and forgets the download, unless it was forgotten already.
    void finish(int code);
    /// Tells the HTTP client that nobody waits for this body any more.
    void abandonTransfer();

    std::string url_;
    std::string fileName_;
    std::string partial_;  // partialPath(), fixed once the serial is
    unsigned serial_ = 0;  // tells this download's side file from others of the same name
    float timeout_ = DEFAULT_TIMEOUT;
    float elapsed_ = 0.0f;
    Callback callback_;
    std::shared_ptr<std::atomic<bool>> transferCancelled_;  // the engine request's flag

    static std::list<ZvDownloader*> curDownloadList;
    static std::mutex m1;
};
