/*
 * Answers the game's static host calls on the desktop through replies that the constructor
 * registers by method name and signature. Simple requests are answered on the spot, while product
 * lists and purchases go into a queue that one thread empties. That thread is started by the first
 * queued answer and reports back through the native entry points, which pass the work on to the
 * main thread. The queue and the stop flag are shared between threads and guarded by one lock; the
 * destructor sets the flag and joins the thread.
 */
#include "platform/ZvDesktopHost.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>

#include "data/ZvCatalogParser.h"
#include "data/ZvStoreItemInfo.h"
#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "platform/ZvPlatforms.h"

namespace {

const char* const SUPPORT_MAIL = "mailto:support@meadow-archer.invalid?subject=Meadow%20Archer";

// An index past the end or an argument of another type gives "", so a reply can read its arguments
// without checking them first.
std::string textArg(const std::vector<lark::HostValue>& args, size_t index) {
    const std::string* text =
        index < args.size() ? std::get_if<std::string>(&args[index]) : nullptr;
    return text ? *text : "";
}

// Same rule as textArg, with 0 as the fallback.
int intArg(const std::vector<lark::HostValue>& args, size_t index) {
    const int* number = index < args.size() ? std::get_if<int>(&args[index]) : nullptr;
    return number ? *number : 0;
}

// A method of the host that only leaves a line in the log, the first time it is called: the
// game asks for banners on every screen, and one line per kind says enough.
lark::RegisteredHost::Method logOnly(const char* what) {
    // The flag sits behind a shared_ptr because an atomic cannot be copied: the lambda stays
    // copyable and its copies share one flag.
    auto logged = std::make_shared<std::atomic<bool>>(false);
    return [what, logged](const std::vector<lark::HostValue>&) {
        // exchange returns the previous value, so only one of two simultaneous first calls logs.
        if (!logged->exchange(true)) {
            lark::logDetail("desktop host: %s", what);
        }
        return lark::HostValue{};
    };
}

}  // namespace

void ZvDesktopHost::install(bool sandboxStore) {
    lark::HostBridge::getInstance().setHost(std::make_unique<ZvDesktopHost>(sandboxStore));
}

ZvDesktopHost::ZvDesktopHost(bool sandboxStore) : sandboxStore_(sandboxStore) {
    answer(ZvPlatforms::GET_VERSION, [](const std::vector<lark::HostValue>&) {
        return lark::HostValue{std::string(MEADOW_VERSION)};
    });
    answer(ZvPlatforms::VIBRATE, [](const std::vector<lark::HostValue>& args) {
        lark::Device::vibrate(intArg(args, 0));
        return lark::HostValue{};
    });
    answer(ZvPlatforms::TRACK_EVENT, [](const std::vector<lark::HostValue>& args) {
        appendAnalyticsEvent(textArg(args, 0), textArg(args, 1), intArg(args, 2));
        return lark::HostValue{};
    });
    answer(ZvPlatforms::SET_AD_VISIBLE, logOnly("banner visibility"));
    answer(ZvPlatforms::SET_AD_POS, logOnly("banner position"));
    answer(ZvPlatforms::SHOW_INTER_AD, logOnly("interstitial"));
    answer(ZvPlatforms::SEND_MAIL, [](const std::vector<lark::HostValue>&) {
        lark::Device::openURL(SUPPORT_MAIL);
        return lark::HostValue{};
    });
    addPurchaseMethods();
}

// The thread works on this object's members, so it must have ended before they are destroyed.
ZvDesktopHost::~ZvDesktopHost() {
    {
        // Changed under the lock, so the thread cannot test the flag, miss the change and then
        // sleep through the notification.
        std::lock_guard lock(queueLock_);
        stopping_ = true;  // answers still waiting are dropped, as a store closing would
    }
    queueChanged_.notify_all();
    // Not joinable when no answer was ever queued, since the thread starts with the first one.
    if (store_.joinable()) {
        store_.join();
    }
}

void ZvDesktopHost::addPurchaseMethods() {
    // ZvPlatforms::isSupportPurchase takes 1 as yes and any other number as no.
    answer(ZvPlatforms::IS_SUPPORT_PURCHASE, [this](const std::vector<lark::HostValue>&) {
        return lark::HostValue{sandboxStore_ ? 1 : 0};
    });
    answer(ZvPlatforms::GET_IAB_LIST, [this](const std::vector<lark::HostValue>& args) {
        std::string prices;
        // With "a;b", where only a has a catalog price of $4.99, the result is "a|$4.99;b|$0.99".
        for (const std::string& pid : ZvCatalogParser::split(textArg(args, 0), ';')) {
            if (!pid.empty()) {
                prices += (prices.empty() ? "" : ";") + pid + "|" + sandboxPrice(pid);
            }
        }
        // The prices are already looked up here and captured by value, so the store's thread never
        // reads the catalog.
        answerLater([prices] {
            Java_com_brindleworks_games_meadowkeep_AppActivity_nativeStoreInfoUpdated(
                nullptr, nullptr, lark::HostBridge::desktopString(prices));
        });
        return lark::HostValue{};
    });
    answer(ZvPlatforms::PURCHASE_ITEM, [this](const std::vector<lark::HostValue>& args) {
        std::string pid = textArg(args, 0);
        answerLater([pid] {
            Java_com_brindleworks_games_meadowkeep_AppActivity_nativePaySuccess(
                nullptr, nullptr, lark::HostBridge::desktopString(pid));
        });
        return lark::HostValue{};
    });
}

// The pretend store prices each pack as the catalog does (asked on the main thread, where the
// game calls its host): one price for every pack would show the largest at the smallest's.
std::string ZvDesktopHost::sandboxPrice(const std::string& pid) {
    // An unknown product and one with an empty price text both get the fixed price.
    const ZvStoreItemInfo* offer = ZvPlatforms::getInstance()->getStoreInfoByPid(pid);
    return offer && !offer->price_str.empty() ? offer->price_str : SANDBOX_PRICE;
}

void ZvDesktopHost::answer(const ZvPlatforms::HostMethod& method, Method reply) {
    addStaticMethod(ZvPlatforms::HOST_CLASS, method.name, method.signature, std::move(reply));
}

// With the sandbox store off the answer is dropped after a log line, and no thread is started.
void ZvDesktopHost::answerLater(std::function<void()> answer) {
    if (!sandboxStore_) {
        lark::log("desktop host: purchases are not supported");
        return;
    }
    {
        std::lock_guard lock(queueLock_);
        queue_.push_back(
            {std::chrono::steady_clock::now() + std::chrono::milliseconds(SANDBOX_DELAY_MS),
             std::move(answer)});
        // Tested under the lock, so two callers cannot both start a thread. The new one waits for
        // the lock until this block ends.
        if (!store_.joinable()) {
            store_ = std::thread([this] { answerQueued(); });
        }
    }
    queueChanged_.notify_one();
}

// Holds the lock except while waiting and while an answer runs.
void ZvDesktopHost::answerQueued() {
    std::unique_lock lock(queueLock_);
    while (!stopping_) {
        if (queue_.empty()) {
            queueChanged_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            continue;
        }
        // Every answer waits the same delay, so the first queued is the first due.
        const auto due = queue_.front().due;
        // The predicate ignores new arrivals, so this gives true only when stopping; reaching the
        // due time gives false and the answer runs.
        if (queueChanged_.wait_until(lock, due, [this] { return stopping_; })) {
            break;
        }
        // Taken off the queue before unlocking, so the answer runs without the lock and other
        // threads can queue more meanwhile.
        std::function<void()> answer = std::move(queue_.front().answer);
        queue_.pop_front();
        lock.unlock();
        answer();
        lock.lock();
    }
}

void ZvDesktopHost::appendAnalyticsEvent(const std::string& name, const std::string& params,
                                         int value) {
    // The writer escapes quotes and line breaks inside the texts, which keeps each event on a
    // single line.
    rapidjson::StringBuffer line;
    rapidjson::Writer<rapidjson::StringBuffer> writer(line);
    writer.StartObject();
    writer.Key("time");
    writer.Int64(static_cast<int64_t>(std::time(nullptr)));
    writer.Key("event");
    writer.String(name.c_str(), static_cast<rapidjson::SizeType>(name.size()));
    writer.Key("params");
    writer.String(params.c_str(), static_cast<rapidjson::SizeType>(params.size()));
    writer.Key("value");
    writer.Int(value);
    writer.EndObject();
    const std::string path = lark::FileUtils::getInstance()->getWritablePath() + "analytics.log";
    // Every launch and every stage adds a line: without a limit the log grows for ever.
    std::error_code error;
    // A log that does not exist yet sets the error instead of throwing, and the renaming is
    // skipped.
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!error && size >= MAX_ANALYTICS_BYTES) {
        std::filesystem::rename(path, path + ".1", error);
    }
    std::ofstream log(path, std::ios::app);
    log << line.GetString() << '\n';
}
