// Stands in for the director's call-on-main-thread queue in network tests: other threads push
// work, the test thread runs it while it waits for an outcome.
#pragma once

#include <gtest/gtest.h>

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
    /// How long a test waits for an outcome before it counts as hung: far beyond what the
    /// slowest loaded machine needs, so only a real hang reaches it.
    static constexpr std::chrono::seconds WAIT_LIMIT{30};

    /// Runs queued work until `done` holds; returns `done()`. Reaching WAIT_LIMIT first fails
    /// the running test.
    template <typename Predicate>
    bool runUntil(Predicate done) {
        auto deadline = std::chrono::steady_clock::now() + WAIT_LIMIT;
        while (!done()) {
            if (std::chrono::steady_clock::now() >= deadline) {
                ADD_FAILURE() << "nothing happened within " << WAIT_LIMIT.count() << " s";
                return false;
            }
            runPending();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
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

/// The test queue, for tests of the network classes.
inline MainThreadQueue& mainThread() {
    return useTestMainThread();
}

/// An address where nothing listens: requests fail at once without leaving the machine.
inline const char* const NOWHERE_URL = "http://127.0.0.1:1/";

}  // namespace meadow::testing
