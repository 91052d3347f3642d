// Sends HTTP requests on a worker thread of its own and hands each response back to the main
// thread through a delivery queue (the director's call-on-main-thread queue by default).
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace lark {

class HttpRequest;
class HttpResponse;

class HttpClient {
  public:
    /// Runs a function on the main thread some time later.
    using Deliverer = std::function<void(std::function<void()>)>;

    static HttpClient* getInstance();

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Queues the request (retained until its callback has run); returns at once.
    void send(HttpRequest* request);

    /// Where responses are delivered; empty means the director's queue. Tests put their own
    /// queue here.
    void setDeliverer(Deliverer deliverer);
    /// Runs `work` where responses are delivered, some time after the caller returns: an
    /// outcome known before any request is sent reaches its caller as an answer would.
    void deliverLater(std::function<void()> work);
    /// Seconds allowed for connecting and for the whole transfer.
    void setTimeoutForConnect(int seconds) { connectTimeout_ = seconds; }
    void setTimeoutForRead(int seconds) { readTimeout_ = seconds; }

  private:
    void workerLoop();
    HttpResponse* perform(HttpRequest* request);
    void deliver(HttpRequest* request, HttpResponse* response);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<HttpRequest*> queue_;
    std::thread worker_;
    std::atomic<bool> stopping_{false};
    Deliverer deliverer_;
    std::atomic<int> connectTimeout_{10};
    std::atomic<int> readTimeout_{60};
};

}  // namespace lark
