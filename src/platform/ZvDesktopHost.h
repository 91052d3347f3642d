// The host application on the desktop: answers the static methods the game calls on the phone's
// activity. Purchases are off unless the sandbox store is on; then the store answers product
// lists and purchases about a second later, from a thread of its own, through the same entry
// points the phone's host calls.
#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/HostBridge.h"
#include "platform/ZvPlatforms.h"

class ZvDesktopHost : public lark::RegisteredHost {
  public:
    /// How long the sandbox store takes to answer, as a real store would.
    static constexpr int SANDBOX_DELAY_MS = 1000;
    /// The price every sandbox product shows.
    static constexpr const char* SANDBOX_PRICE = "$0.99";

    /// Makes a desktop host the host of the engine's bridge.
    static void install(bool sandboxStore);

    explicit ZvDesktopHost(bool sandboxStore);
    ~ZvDesktopHost() override;

    /// Appends one JSON line to analytics.log in the writable directory.
    static void appendAnalyticsEvent(const std::string& name, const std::string& params, int value);

  private:
    void answer(const ZvPlatforms::HostMethod& method, Method reply);
    void addPurchaseMethods();
    /// Runs `answer` on a thread of its own after the sandbox delay.
    void answerLater(std::function<void()> answer);

    bool sandboxStore_;
    std::atomic<bool> stopping_{false};
    std::vector<std::thread> answers_;
};
