// One HTTP request for the HttpClient: method, URL, headers, body, a tag and the callback that
// receives the response on the main thread.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace lark {

class HttpClient;
class HttpResponse;

class HttpRequest : public Ref {
  public:
    /// Numbered as the game stores them: GET 0, POST 1.
    enum class Type { GET = 0, POST = 1 };
    using Callback = std::function<void(HttpClient*, HttpResponse*)>;

    /// Replies are capped so that no server can make the client hold more than this.
    static constexpr size_t DEFAULT_MAX_RESPONSE_BYTES = 1u << 20;

    static HttpRequest* create() { return new HttpRequest(); }

    void setRequestType(Type type) { type_ = type; }
    Type getRequestType() const { return type_; }
    void setUrl(const std::string& url) { url_ = url; }
    const std::string& getUrl() const { return url_; }
    /// Complete header lines, "Name: value".
    void setHeaders(const std::vector<std::string>& headers) { headers_ = headers; }
    const std::vector<std::string>& getHeaders() const { return headers_; }
    void setRequestData(const char* data, size_t length) { data_.assign(data, data + length); }
    const std::vector<char>& getRequestData() const { return data_; }
    void setTag(const std::string& tag) { tag_ = tag; }
    const std::string& getTag() const { return tag_; }
    void setResponseCallback(Callback callback) { callback_ = std::move(callback); }
    const Callback& getResponseCallback() const { return callback_; }
    /// The most body bytes taken: a longer reply aborts the transfer, which then fails.
    void setMaxResponseBytes(size_t bytes) { maxResponseBytes_ = bytes; }
    size_t getMaxResponseBytes() const { return maxResponseBytes_; }
    /// When set, the body is written to this file as it arrives (created or truncated) instead
    /// of being held in memory.
    void setResponseFile(const std::string& path) { responseFile_ = path; }
    const std::string& getResponseFile() const { return responseFile_; }
    /// Set once nobody waits for the answer any more: the client then does not send a request
    /// still queued, and aborts one under way within a second; the callback still comes, with
    /// a failed response. A caller keeps the flag rather than the request, which holds it.
    std::shared_ptr<std::atomic<bool>> getCancelFlag() const { return cancelled_; }
    bool isCancelled() const { return cancelled_->load(); }

  private:
    HttpRequest() = default;

    Type type_ = Type::GET;
    std::string url_;
    std::vector<std::string> headers_;
    std::vector<char> data_;
    std::string tag_;
    Callback callback_;
    size_t maxResponseBytes_ = DEFAULT_MAX_RESPONSE_BYTES;
    std::string responseFile_;
    std::shared_ptr<std::atomic<bool>> cancelled_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace lark
