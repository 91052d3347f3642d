// Stands in for the director's call-on-main-thread queue in network tests: other threads push
// work, the test thread runs it while it waits for an outcome.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/net/HttpClient.h"

namespace meadow::testing {

class MainThreadQueue {
  public:
    void push(std::function<void()> work) {
        std::lock_guard lock(mutex_);
        work_.push_back(std::move(work));
    }
    /// A deliverer for HttpClient::setDeliverer.
    std::function<void(std::function<void()>)> deliverer() {
        return [this](std::function<void()> work) { push(std::move(work)); };
    }
    /// Runs queued work until `done` holds or two seconds passed; returns `done()`.
    template <typename Predicate>
    bool runUntil(Predicate done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            runPending();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    void runPending() {
        std::deque<std::function<void()>> batch;
        {
            std::lock_guard lock(mutex_);
            batch.swap(work_);
        }
        for (auto& work : batch) {
            work();
        }
    }

  private:
    std::mutex mutex_;
    std::deque<std::function<void()>> work_;
};

/// Routes the shared HTTP client's answers to a queue that lives as long as the process (the
/// client outlives every test) and returns that queue.
inline MainThreadQueue& useTestMainThread() {
    static MainThreadQueue* queue = new MainThreadQueue();
    lark::HttpClient::getInstance()->setDeliverer(queue->deliverer());
    return *queue;
}

/// An address where nothing listens: requests fail at once without leaving the machine.
inline const char* const NOWHERE_URL = "http://127.0.0.1:1/";

}  // namespace meadow::testing
