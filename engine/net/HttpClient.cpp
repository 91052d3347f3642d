#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <cstdio>
#include <memory>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"

#include <unistd.h>

namespace lark {

namespace {

// A response file is made new: a link left with its name is removed, never written through.
FILE* openFresh(const std::string& path) {
    const int fd = FileUtils::createFresh(path);
    FILE* file = fd < 0 ? nullptr : ::fdopen(fd, "wb");
    if (fd >= 0 && !file) {
        ::close(fd);
    }
    return file;
}

// Where the body goes: memory or a file, never more than the request's cap. Returning less
// than was offered makes the transfer stop at once, so an endless body costs only the cap.
struct BodySink {
    HttpResponse* response;
    std::FILE* file;
    size_t limit;
    size_t received = 0;
};

size_t appendBody(char* data, size_t size, size_t count, void* userData) {
    auto* sink = static_cast<BodySink*>(userData);
    size_t bytes = size * count;
    if (bytes > sink->limit - sink->received) {
        sink->response->setTooLarge();
        return 0;
    }
    sink->received += bytes;
    if (sink->file) {
        if (std::fwrite(data, 1, bytes, sink->file) != bytes) {
            sink->response->setFileFailed();
            return 0;
        }
        return bytes;
    }
    std::vector<char>& body = sink->response->responseData();
    body.insert(body.end(), data, data + bytes);
    return bytes;
}

// Whether the answer's header block came whole. The transfer library takes a connection closed
// inside the headers for a finished answer with no body, which would pass for a success (an
// empty download put in place of the file). A status line starts the block of each answer (a
// 100 Continue comes before the real one), an empty line ends it.
size_t watchHeaders(char* data, size_t size, size_t count, void* userData) {
    auto* complete = static_cast<bool*>(userData);
    const std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        *complete = false;
    } else if (line == "\r\n" || line == "\n") {
        *complete = true;
    }
    return size * count;
}

// Who may end a transfer still waiting on the network: the client shutting down, or the caller
// giving up on the answer (a hung host would otherwise hold the one worker, and every request
// queued behind it, for the whole time-out).
struct AbortCheck {
    const std::atomic<bool>* stopping;
    const HttpRequest* request;
};

int abortWhenUnwanted(void* userData, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* check = static_cast<const AbortCheck*>(userData);
    return check->stopping->load() || check->request->isCancelled() ? 1 : 0;
}

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~CurlGlobal() { curl_global_cleanup(); }
};

}  // namespace

HttpClient* HttpClient::getInstance() {
    static HttpClient instance;
    return &instance;
}

HttpClient::HttpClient() {
    static CurlGlobal curlGlobal;
}

HttpClient::~HttpClient() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) {
        worker_.join();
    }
    for (HttpRequest* request : queue_) {
        request->release();
    }
}

void HttpClient::setDeliverer(Deliverer deliverer) {
    std::lock_guard lock(mutex_);
    deliverer_ = std::move(deliverer);
}

void HttpClient::send(HttpRequest* request) {
    if (!request) {
        return;
    }
    request->retain();
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(request);
        if (!worker_.joinable()) {
            worker_ = std::thread(&HttpClient::workerLoop, this);
        }
    }
    wake_.notify_one();
}

void HttpClient::workerLoop() {
    for (;;) {
        HttpRequest* request = nullptr;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) {
                return;
            }
            request = queue_.front();
            queue_.pop_front();
        }
        HttpResponse* response = perform(request);
        if (stopping_) {  // the game is closing: nobody is left to read the answer
            response->release();
            request->release();
            return;
        }
        deliver(request, response);
    }
}

HttpResponse* HttpClient::perform(HttpRequest* request) {
    auto* response = new HttpResponse(request);
    if (request->isCancelled()) {
        response->setErrorBuffer("cancelled before it was sent");
        return response;
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
        response->setErrorBuffer("cannot start a transfer");
        return response;
    }
    BodySink sink{response, nullptr, request->getMaxResponseBytes()};
    if (!request->getResponseFile().empty()) {
        sink.file = openFresh(request->getResponseFile());
        if (!sink.file) {
            curl_easy_cleanup(curl);
            response->setFileFailed();
            response->setErrorBuffer("cannot write " + request->getResponseFile());
            return response;
        }
    }
    char errorText[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;
    for (const std::string& line : request->getHeaders()) {
        headers = curl_slist_append(headers, line.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_URL, request->getUrl().c_str());
    // Only web addresses: a URL must never make the client read files or talk other protocols.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(connectTimeout_));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(readTimeout_));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    bool headersComplete = false;
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, watchHeaders);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &headersComplete);
    // A declared length beyond the cap is refused before any of the body is read.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(sink.limit));
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    AbortCheck abortCheck{&stopping_, request};
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, abortWhenUnwanted);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &abortCheck);
    if (request->getRequestType() == HttpRequest::Type::POST) {
        const std::vector<char>& body = request->getRequestData();
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.empty() ? "" : body.data());
    }

    CURLcode result = curl_easy_perform(curl);
    if (sink.file && std::fclose(sink.file) != 0) {
        response->setFileFailed();
    }
    if (result == CURLE_FILESIZE_EXCEEDED) {
        response->setTooLarge();
    }
    if (response->isTooLarge()) {
        log("reply from %s passes the %zu bytes allowed; transfer aborted",
            request->getUrl().c_str(), sink.limit);
    }
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    response->setResponseCode(status);
    response->setSucceed(result == CURLE_OK && headersComplete && !response->isFileFailed() &&
                         status >= 200 && status < 300);
    if (result != CURLE_OK) {
        response->setErrorBuffer(errorText[0] ? errorText : curl_easy_strerror(result));
    } else if (!headersComplete) {
        response->setErrorBuffer("the connection closed inside the answer's headers");
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return response;
}

void HttpClient::deliverLater(std::function<void()> work) {
    Deliverer deliverer;
    {
        std::lock_guard lock(mutex_);
        deliverer = deliverer_;
    }
    if (deliverer) {
        deliverer(std::move(work));
    } else {
        Director::getInstance()->performInMainThread(std::move(work));
    }
}

void HttpClient::deliver(HttpRequest* request, HttpResponse* response) {
    // Released with the last copy of the call, so a queue that drops it leaks nothing.
    struct Delivery {
        HttpRequest* request;
        HttpResponse* response;
        ~Delivery() {
            response->release();
            request->release();
        }
    };
    std::shared_ptr<Delivery> delivery(new Delivery{request, response});
    auto complete = [this, delivery] {
        if (const auto& callback = delivery->request->getResponseCallback()) {
            callback(this, delivery->response);
        }
    };
    deliverLater(std::move(complete));
}

}  // namespace lark
