// The outcome of one HttpRequest: success, HTTP status, body and the transfer's error text.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/net/HttpRequest.h"

namespace lark {

class HttpResponse : public Ref {
  public:
    /// Keeps the request alive for as long as the response.
    explicit HttpResponse(HttpRequest* request) : request_(request) {
        if (request_) {
            request_->retain();
        }
    }
    ~HttpResponse() override {
        if (request_) {
            request_->release();
        }
    }

    HttpRequest* getHttpRequest() const { return request_; }
    /// True when the server answered with a 2xx status.
    bool isSucceed() const { return succeed_; }
    long getResponseCode() const { return responseCode_; }
    const std::vector<char>& getResponseData() const { return data_; }
    std::string getResponseDataString() const { return std::string(data_.begin(), data_.end()); }
    const std::string& getErrorBuffer() const { return error_; }
    /// True when the body passed the request's cap and the transfer was aborted.
    bool isTooLarge() const { return tooLarge_; }
    /// True when the request's response file could not be written (opened, filled or closed).
    bool isFileFailed() const { return fileFailed_; }

    void setSucceed(bool succeed) { succeed_ = succeed; }
    void setResponseCode(long code) { responseCode_ = code; }
    std::vector<char>& responseData() { return data_; }
    void setErrorBuffer(const std::string& error) { error_ = error; }
    void setTooLarge() { tooLarge_ = true; }
    void setFileFailed() { fileFailed_ = true; }

  private:
    HttpRequest* request_ = nullptr;
    bool succeed_ = false;
    bool tooLarge_ = false;
    bool fileFailed_ = false;
    long responseCode_ = 0;
    std::vector<char> data_;
    std::string error_;
};

}  // namespace lark
