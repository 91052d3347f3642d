// One HTTP request of the game with its own time-out, cancellable by tag, reporting through a
// single callback with a result code and the response text.
#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace lark {
class HttpClient;
class HttpResponse;
}  // namespace lark

class ZvNetwork : public lark::Ref {
  public:
    using Callback = std::function<void(int code, const char* text)>;

    static constexpr int RESULT_OK = 0;
    static constexpr int RESULT_FAILED = 101;
    static constexpr int RESULT_TIMEOUT = 103;
    static constexpr float DEFAULT_TIMEOUT = 30.0f;
    /// The largest reply body taken. Its one user, the leaderboard, gets pages of 30 short rows
    /// (a few kilobytes); a longer body is cut off and reported as a failed transfer.
    static constexpr size_t MAX_REPLY_BYTES = 256u << 10;

    static void httpRequest(const char* url, Callback callback, int tag,
                            float timeout = DEFAULT_TIMEOUT);
    static void httpRequestPOST(const char* url, const char* data, int dataLength,
                                Callback callback, const std::vector<std::string>& headers, int tag,
                                float timeout = DEFAULT_TIMEOUT);
    /// Advances every pending request's clock; reports at most one time-out per call.
    static void checkTimeOutList(float dt);
    /// Forgets the pending requests with this tag; their callbacks are never called.
    static void cancelRequestByTag(int tag);
    static size_t pendingCount();

    void startHttpRequest();
    void onHttpRequestCompleted(lark::HttpClient* client, lark::HttpResponse* response);

  private:
    ZvNetwork() = default;
    static ZvNetwork* makeRequest(short method, const char* url, Callback callback, int tag,
                                  float timeout);
    static void addPending(ZvNetwork* request);
    /// Takes the request out of the pending list; false when it was no longer there.
    static bool removePending(ZvNetwork* request);
    /// Tells the HTTP client that nobody waits for this answer any more.
    void abandonTransfer();

    short method_ = 0;
    int tag_ = 0;
    std::string url_;
    std::vector<char> body_;
    std::vector<std::string> headers_;
    float timeout_ = DEFAULT_TIMEOUT;
    float elapsed_ = 0.0f;
    Callback callback_;
    std::shared_ptr<std::atomic<bool>> transferCancelled_;  // the engine request's flag

    static std::list<ZvNetwork*> curRequestsList;
    static std::mutex m1;
};
