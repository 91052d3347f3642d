// The host application on the desktop: answers the static methods the game calls on the phone's
// activity. Purchases are off unless the sandbox store is on; then the store answers product
// lists and purchases about a second later, from one thread of its own, through the same entry
// points the phone's host calls.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "engine/platform/HostBridge.h"
#include "platform/ZvPlatforms.h"

class ZvDesktopHost : public lark::RegisteredHost {
  public:
    /// How long the sandbox store takes to answer, as a real store would.
    static constexpr int SANDBOX_DELAY_MS = 1000;
    /// The price a sandbox product without one in the catalog shows.
    static constexpr const char* SANDBOX_PRICE = "$0.99";
    /// What the sandbox store asks for the product `pid`: the catalog's price of its pack.
    static std::string sandboxPrice(const std::string& pid);

    /// Makes a desktop host the host of the engine's bridge.
    static void install(bool sandboxStore);

    explicit ZvDesktopHost(bool sandboxStore);
    ~ZvDesktopHost() override;

    /// analytics.log past this size becomes analytics.log.1 (replacing the one before) before
    /// the next line is written, so the two take at most about twice this.
    static constexpr std::uintmax_t MAX_ANALYTICS_BYTES = 1u << 20;

    /// Appends one JSON line to analytics.log in the writable directory.
    static void appendAnalyticsEvent(const std::string& name, const std::string& params, int value);

  private:
    void answer(const ZvPlatforms::HostMethod& method, Method reply);
    void addPurchaseMethods();
    /// Queues `answer` for the store's thread, which runs it after the sandbox delay.
    void answerLater(std::function<void()> answer);
    /// The store's thread: the queued answers, in order, each when it is due.
    void answerQueued();

    struct Queued {
        std::chrono::steady_clock::time_point due;
        std::function<void()> answer;
    };
    bool sandboxStore_;
    std::mutex queueLock_;
    std::condition_variable queueChanged_;
    std::deque<Queued> queue_;
    bool stopping_ = false;
    std::thread store_;  // started with the first answer
};
