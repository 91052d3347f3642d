/*
 * Turns the game's requests into static calls on the host and applies what the host sends back. A
 * purchase leaves as a product id and returns through a native entry point, which moves to the
 * main thread, finds the offer again by that id, grants the items and saves. Price lists return
 * the same way and are written into the catalog's own offers. The offers and the flags kept here
 * have no lock, so the handlers of both answers run on the main thread.
 */
#include "platform/ZvPlatforms.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/ZvGameShared.h"
#include "data/ZvStoreItemInfo.h"
#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/HostBridge.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "platform/ZvSound.h"
#include "save/ZvGameDatas.h"

namespace {

// Only offers of this category are sent for pricing and matched by product id.
constexpr int REAL_MONEY_CATEGORY = 2;
// The store page of the game for the rating link.
const char* const RATE_APP_ID = "com.brindleworks.games.meadowkeep";

// An empty optional means the call was not taken. A method that returns nothing still gives a
// value, so callers test the optional and not its content.
std::optional<lark::HostValue> callHost(const ZvPlatforms::HostMethod& method,
                                        const std::vector<lark::HostValue>& args = {}) {
    return lark::HostBridge::getInstance().callStatic(ZvPlatforms::HOST_CLASS, method.name,
                                                      method.signature, args);
}

// Calls a host method that returns nothing; logs `missing` and gives false when the host lacks
// it.
bool callHostOrLog(const ZvPlatforms::HostMethod& method, const std::vector<lark::HostValue>& args,
                   const char* missing) {
    if (callHost(method, args)) {
        return true;
    }
    if (missing) {
        lark::log("%s", missing);
    }
    return false;
}

}  // namespace

// Created on first use and held by a plain pointer, so it is not destroyed when static objects are
// at exit.
ZvPlatforms* ZvPlatforms::getInstance() {
    static ZvPlatforms* platforms = new ZvPlatforms();
    return platforms;
}

std::string ZvPlatforms::getAppVersion() {
    auto version = callHost(GET_VERSION);
    const std::string* text = version ? std::get_if<std::string>(&*version) : nullptr;
    return text ? *text : "1.0";
}

// The result is ignored: a host without vibration leaves no log line here.
void ZvPlatforms::deviceVibrate(int ms) {
    if (ZvGameDatas::getInstance()->getIsVibrate()) {
        callHost(VIBRATE, {ms});
    }
}

// Null texts become "", since a std::string must not be built from null. The value loses its
// fraction: 2.7 is sent as 2.
void ZvPlatforms::trackEventWithParams(const char* name, float value, const char* params) {
    callHostOrLog(
        TRACK_EVENT,
        {std::string(name ? name : ""), std::string(params ? params : ""), static_cast<int>(value)},
        "Tracking error");
}

void ZvPlatforms::setPlatformAdVisible(bool visible) {
    callHostOrLog(SET_AD_VISIBLE, {visible ? 1 : 0}, "Ad error");
}

void ZvPlatforms::setPlatformAdPos(int position) {
    callHostOrLog(SET_AD_POS, {position}, "Ad error");
}

void ZvPlatforms::showPlatformInterAd() {
    lark::logDetail("show intAd");
    callHostOrLog(SHOW_INTER_AD, {}, "intAd error");
}

// No answer or one that is not an int gives true; an int gives true only when it is 1.
bool ZvPlatforms::isSupportPurchase() {
    auto answer = callHost(IS_SUPPORT_PURCHASE);
    const int* supported = answer ? std::get_if<int>(&*answer) : nullptr;
    return !supported || *supported == 1;
}

// Returns without knowing the outcome, which arrives later through nativePaySuccess. An unknown
// store id sends nothing.
void ZvPlatforms::requestPurchaseTagItem(int storeId) {
    const ZvStoreItemInfo* offer = ZvGameShared::getInstance()->getStoreItemInfo(storeId);
    if (offer) {
        callHostOrLog(PURCHASE_ITEM, {offer->google_pid}, "IAB error");
    }
}

// Ids "a" and "b" are sent as "a;b". With no real-money offers an empty list is still sent.
bool ZvPlatforms::getGoogleIabList() {
    std::string pids;
    for (const ZvStoreItemInfo* offer : ZvGameShared::getInstance()->getStoreItemList()) {
        if (offer->category == REAL_MONEY_CATEGORY && !offer->google_pid.empty()) {
            pids += (pids.empty() ? "" : ";") + offer->google_pid;
        }
    }
    return callHostOrLog(GET_IAB_LIST, {pids}, "IAB error");
}

// A list the host did not take was never sent: the next opening of the coins page asks again.
void ZvPlatforms::initStoreInfos() {
    if (!productListSent_) {
        productListSent_ = getGoogleIabList();
    }
}

void ZvPlatforms::openSendMail() {
    callHost(SEND_MAIL);
}

void ZvPlatforms::openURL(const std::string& url) {
    lark::Device::openURL(url);
}

void ZvPlatforms::openRateUS() {
    openURL(std::string("market://details?id=") + RATE_APP_ID);
}

// Gives the catalog's own offer, not a copy, which is how updateStoreInfos changes the price the
// game shows.
ZvStoreItemInfo* ZvPlatforms::getStoreInfoByPid(const std::string& pid) const {
    for (ZvStoreItemInfo* offer : ZvGameShared::getInstance()->getStoreItemList()) {
        if (offer->category == REAL_MONEY_CATEGORY && offer->google_pid == pid) {
            return offer;
        }
    }
    return nullptr;
}

void ZvPlatforms::updateStoreInfos(const std::string& info) {
    for (const std::string& entry : ZvCatalogParser::split(info, ';')) {
        // The shortest entry with an id, a bar and a price has three characters, as in "a|1".
        if (entry.size() < 3) {
            continue;
        }
        // "gold|$1.99|x" gives the id "gold" and the price "$1.99": text after a second bar is cut
        // off. Without a bar the whole entry is the id and the price is empty.
        size_t bar = entry.find('|');
        std::string pid = entry.substr(0, bar);
        std::string price = bar == std::string::npos ? "" : entry.substr(bar + 1);
        price = price.substr(0, price.find('|'));
        if (ZvStoreItemInfo* offer = getStoreInfoByPid(pid)) {
            offer->price_str = price;
        }
    }
    // Set even when no entry matched an offer; it stays set until clearStoreInfoUpdated.
    storeInfoUpdated_ = true;
}

// A null offer stands for a failed purchase and only shows a message.
void ZvPlatforms::onPurchaseCallback(ZvStoreItemInfo* offer) {
    if (offer) {
        // Keeps the offer alive until the queued task has run; the release at the end of that task
        // balances it.
        offer->retain();
        lark::Director::getInstance()->performInMainThread([this, offer] {
            onPurchaseSuccess(offer);
            offer->release();
        });
    } else {
        lark::Director::getInstance()->performInMainThread([] {
            lark::Scene* scene = lark::Director::getInstance()->getRunningScene();
            ZvGameShared::getInstance()->showToastInfos("Purchase failed!", scene, 2.0f);
        });
    }
}

void ZvPlatforms::onPurchaseSuccess(ZvStoreItemInfo* offer) {
    ZvPropsItemGroup group(offer->item_id, offer->item_count);
    ZvGameDatas* datas = ZvGameDatas::getInstance();
    // Items bought earlier that waited for room go first, so they keep their order.
    datas->deliverPendingItems();
    lark::Scene* scene = lark::Director::getInstance()->getRunningScene();
    // The grant does not depend on a running scene; without one only the message is left out.
    if (datas->addToInventory(group)) {
        if (scene) {
            ZvGameShared::getInstance()->showToastGetProps(group, scene, 2.0f);
        }
    } else {
        // A paid item is never dropped: it waits in the save until the bag has room.
        datas->addPendingDelivery(group);
        if (scene) {
            ZvGameShared::getInstance()->showToastInfos(
                "Your bag is full: the item is kept and arrives once there is room.", scene, 3.0f);
        }
    }
    ZvSound::getInstance()->playGameSound("sounds/se_purchase");
    // Purchases made in debug mode are not reported to analytics.
    if (!getIsDebugMode()) {
        // The price comes from the store; it must not break the key=value,key=value list.
        std::string price = offer->price_str;
        // "$1,299.00" becomes "$1299.00", so the comma does not start a new pair.
        std::erase_if(price, [](char c) { return c == ',' || c == '='; });
        // snprintf cuts a longer text to 255 characters and still ends it with a null.
        char params[256];
        std::snprintf(params, sizeof params, "product_id=%d,price=%s", offer->item_id,
                      price.c_str());
        trackEventWithParams("store_buy", static_cast<float>(offer->item_count), params);
    }
    // Comes last and on both paths, so the save holds the new items whether they are in the bag or
    // still waiting.
    ZvGameShared::getInstance()->saveGameData(scene);
}

int ZvPlatforms::getDeviceLanguage() {
    // The most preferred language decides; one the game has no texts for means English.
    std::vector<std::string> languages = lark::Device::preferredLanguages();
    // An empty list gives "", which matches no case below and ends as English.
    const std::string first = languages.empty() ? "" : languages.front();
    if (first == "zh") {
        return LANGUAGE_CHINESE;
    }
    if (first == "ja") {
        return LANGUAGE_JAPANESE;
    }
    return LANGUAGE_ENGLISH;
}

extern "C" {

JNIEXPORT void JNICALL Java_com_brindleworks_games_meadowkeep_AppActivity_nativePaySuccess(
    JNIEnv* env, jobject, jstring productId) {
    // Converted before the hand-over: a JNI environment belongs to its thread and the string
    // reference lasts only for this call, so the task captures a plain copy.
    std::string pid = lark::HostBridge::toUtf8(env, productId);
    // The catalog is only read on the main thread: the lookup goes there too.
    lark::Director::getInstance()->performInMainThread([pid] {
        ZvPlatforms* platforms = ZvPlatforms::getInstance();
        // An id that matches no offer gives null, which onPurchaseCallback shows as a failed
        // purchase.
        platforms->onPurchaseCallback(platforms->getStoreInfoByPid(pid));
    });
}

JNIEXPORT void JNICALL Java_com_brindleworks_games_meadowkeep_AppActivity_nativeStoreInfoUpdated(
    JNIEnv* env, jobject, jstring prices) {
    std::string info = lark::HostBridge::toUtf8(env, prices);
    // The price texts are changed on the main thread, where the game reads them.
    lark::Director::getInstance()->performInMainThread(
        [info] { ZvPlatforms::getInstance()->updateStoreInfos(info); });
}
}
