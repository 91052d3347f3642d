// The only place where the game talks to its host application: version, vibration, analytics,
// advertising, the support mail and in-app purchases, through the engine's host bridge.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/platform/HostJni.h"

class ZvStoreItemInfo;

class ZvPlatforms : public lark::Ref {
  public:
    /// The host activity whose static methods the game calls.
    static constexpr const char* HOST_CLASS = "com/brindleworks/games/meadowkeep/AppActivity";

    /// A static method of the host: its name and JNI signature.
    struct HostMethod {
        const char* name;
        const char* signature;
    };
    static constexpr HostMethod GET_VERSION{"jniGetVersion", "()Ljava/lang/String;"};
    static constexpr HostMethod VIBRATE{"jniCallVibrate", "(I)V"};
    static constexpr HostMethod TRACK_EVENT{"jniCallTrackEvent",
                                            "(Ljava/lang/String;Ljava/lang/String;I)V"};
    static constexpr HostMethod SET_AD_VISIBLE{"jniCallSetAdVisible", "(I)V"};
    static constexpr HostMethod SET_AD_POS{"jniCallSetAdPos", "(I)V"};
    static constexpr HostMethod SHOW_INTER_AD{"jniCallShowInterAd", "()V"};
    static constexpr HostMethod IS_SUPPORT_PURCHASE{"jniGetIsSupportPurchase", "()I"};
    static constexpr HostMethod PURCHASE_ITEM{"jniCallPurchaseTagItem", "(Ljava/lang/String;)V"};
    static constexpr HostMethod GET_IAB_LIST{"jniCallGetIabList", "(Ljava/lang/String;)V"};
    static constexpr HostMethod SEND_MAIL{"jniCallSendMail", "()V"};
    /// Every static method of the host that the game calls.
    static constexpr HostMethod HOST_METHODS[] = {
        GET_VERSION,         VIBRATE,       TRACK_EVENT,  SET_AD_VISIBLE, SET_AD_POS, SHOW_INTER_AD,
        IS_SUPPORT_PURCHASE, PURCHASE_ITEM, GET_IAB_LIST, SEND_MAIL};

    static ZvPlatforms* getInstance();

    virtual int getIsDebugMode() const { return isDebugMode_; }
    virtual void setIsDebugMode(int mode) { isDebugMode_ = mode; }
    void initPlatformEnvs() { setIsDebugMode(1); }

    /// The host's version text; "1.0" when the host has none.
    std::string getAppVersion();
    /// Vibrates for `ms` milliseconds, when the player has vibration on.
    void deviceVibrate(int ms);
    void trackEventWithParams(const char* name, float value, const char* params);
    void trackEvent(const char* name) { trackEventWithParams(name, 0, ""); }
    void setPlatformAdVisible(bool visible);
    void setAdView(bool visible) { setPlatformAdVisible(visible); }
    void setPlatformAdPos(int position);
    void setAdPos(int position) { setPlatformAdPos(position); }
    void showPlatformInterAd();
    void showInterAD() { showPlatformInterAd(); }
    /// Purchases are available unless the host says otherwise (a host without the method
    /// counts as supporting them).
    bool isSupportPurchase();
    void requestPurchaseTagItem(int storeId);
    /// Asks the host for the real-money products' prices; false when the host could not be
    /// asked.
    bool getGoogleIabList();
    /// Sends the product list to the host once per run, once the host has taken it.
    void initStoreInfos();
    bool isProductListSent() const { return productListSent_; }
    /// For tests, which share one instance: the list counts as not sent yet.
    void forgetProductListSent() { productListSent_ = false; }
    void openSendMail();
    void openURL(const std::string& url);
    void openRateUS();

    /// The first real-money offer with this product id, or null.
    ZvStoreItemInfo* getStoreInfoByPid(const std::string& pid) const;
    /// Applies "pid|price;pid|price" to the real-money offers' price texts.
    void updateStoreInfos(const std::string& info);
    bool isStoreInfoUpdated() const { return storeInfoUpdated_; }
    void clearStoreInfoUpdated() { storeInfoUpdated_ = false; }

    /// From any thread: hands the purchase over to the main thread.
    void onPurchaseCallback(ZvStoreItemInfo* offer);
    /// On the main thread: grants the purchase and saves.
    void onPurchaseSuccess(ZvStoreItemInfo* offer);
    void onAppPaused() {}
    void onAppResume() {}

    /// LANGUAGE_CHINESE, LANGUAGE_JAPANESE or LANGUAGE_ENGLISH by the device's language.
    static int getDeviceLanguage();

  private:
    ZvPlatforms() = default;

    int isDebugMode_ = 0;
    bool productListSent_ = false;
    bool storeInfoUpdated_ = false;
};

// The two entry points the host calls, possibly from a thread of its own.
extern "C" {
JNIEXPORT void JNICALL Java_com_brindleworks_games_meadowkeep_AppActivity_nativePaySuccess(
    JNIEnv* env, jobject thiz, jstring productId);
JNIEXPORT void JNICALL Java_com_brindleworks_games_meadowkeep_AppActivity_nativeStoreInfoUpdated(
    JNIEnv* env, jobject thiz, jstring prices);
}
