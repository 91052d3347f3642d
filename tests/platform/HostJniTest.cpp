// Starts a Java VM with a stand-in of the host activity and runs the game's host calls and the
// exported entry points against it.
#if defined(LARK_WITH_JNI) && defined(MEADOW_JAVA_CLASSES)

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "data/ZvGameShared.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HostBridge.h"
#include "engine/scene/Director.h"
#include "platform/ZvPlatforms.h"
#include "save/ZvGameDatas.h"
#include "tests/support/TempFolder.h"

namespace {

// A process can hold only one VM, so the first successful start is kept for all tests and never
// destroyed. A failed start resets the pointer and returns null, which SetUp turns into a failure.
JavaVM* startVm() {
    static JavaVM* vm = nullptr;
    if (!vm) {
        std::string classPath = std::string("-Djava.class.path=") + MEADOW_JAVA_CLASSES;
        // -Xrs keeps the VM from taking over signals such as SIGINT. classPath must live until the
        // VM is created, as the option only points into it.
        JavaVMOption options[] = {{classPath.data(), nullptr},
                                  {const_cast<char*>("-Xrs"), nullptr}};
        JavaVMInitArgs args{JNI_VERSION_1_8, 2, options, JNI_FALSE};
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
            vm = nullptr;
        }
    }
    return vm;
}

class HostJniTest : public testing::Test {
  protected:
    void SetUp() override {
        vm = startVm();
        ASSERT_NE(vm, nullptr);
        vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8);
        lark::HostBridge::getInstance().setHost(std::make_unique<lark::JniHost>(vm));
        lark::FileUtils::getInstance()->setWritablePath(folder.path());
    }
    void TearDown() override { lark::HostBridge::getInstance().setHost(nullptr); }

    std::string takeCalls() {
        auto calls = lark::HostBridge::getInstance().callStatic(
            ZvPlatforms::HOST_CLASS, "takeCalls", "()Ljava/lang/String;");
        return calls ? std::get<std::string>(*calls) : "<none>";
    }

    JavaVM* vm = nullptr;
    // Valid only on the thread it was fetched on, which is attached because it started the VM;
    // code on other threads goes through the bridge instead.
    JNIEnv* env = nullptr;
    TempFolder folder;
};

TEST_F(HostJniTest, EveryHostMethodResolvesWithItsExactSignature) {
    lark::HostBridge::Host* host = lark::HostBridge::getInstance().getHost();
    for (const ZvPlatforms::HostMethod& method : ZvPlatforms::HOST_METHODS) {
        EXPECT_TRUE(host->hasStaticMethod(ZvPlatforms::HOST_CLASS, method.name, method.signature))
            << method.name << method.signature;
    }
    // A name alone is not enough: the same method with a long in place of the int must not
    // resolve.
    EXPECT_FALSE(host->hasStaticMethod(ZvPlatforms::HOST_CLASS, "jniCallVibrate", "(J)V"));
    EXPECT_FALSE(host->hasStaticMethod("no/such/Activity", "jniCallVibrate", "(I)V"));
}

TEST_F(HostJniTest, TheGamesCallsReachTheHostWithTheirArguments) {
    ZvPlatforms* platforms = ZvPlatforms::getInstance();
    ZvGameDatas::getInstance()->setIsVibrate(true);
    EXPECT_EQ(platforms->getAppVersion(), "2.5-host");
    EXPECT_FALSE(platforms->isSupportPurchase());
    // Empties the log, so that the comparison below starts at the vibrate call.
    takeCalls();
    platforms->deviceVibrate(300);
    // The value reaches the host cut toward zero, not rounded: 4.9 is logged as 4, behind the
    // parameters.
    platforms->trackEventWithParams("stage_clear", 4.9f, "stage=3");
    platforms->setAdView(false);
    platforms->setAdPos(1);
    platforms->showInterAD();
    platforms->openSendMail();
    EXPECT_EQ(takeCalls(),
              "vibrate 300\ntrack stage_clear stage=3 4\nadVisible 0\nadPos 1\ninterAd\nmail\n");
}

// Java threads of the VM's main group; a native thread attached to the VM is one of them.
int javaThreads(JNIEnv* env) {
    jclass threads = env->FindClass("java/lang/Thread");
    jmethodID count = env->GetStaticMethodID(threads, "activeCount", "()I");
    int active = env->CallStaticIntMethod(threads, count);
    // The calling native code does not return to Java, so the local reference would not be
    // released by itself.
    env->DeleteLocalRef(threads);
    return active;
}

TEST_F(HostJniTest, AThreadThatCalledTheHostLeavesTheVmWhenItEnds) {
    const int before = javaThreads(env);
    for (int i = 0; i < 3; ++i) {
        std::thread caller([] {
            lark::HostBridge::getInstance().callStatic(ZvPlatforms::HOST_CLASS, "takeCalls",
                                                       "()Ljava/lang/String;");
            // A method the host lacks: its class was looked up all the same.
            lark::HostBridge::getInstance().getHost()->callStaticMethod(ZvPlatforms::HOST_CLASS,
                                                                        "noSuchMethod", "()V", {});
        });
        caller.join();
    }
    // Each caller had to be attached to reach the host. Were the detach missing, three more
    // threads would be counted here; join has waited for each to end.
    EXPECT_EQ(javaThreads(env), before);
}

TEST_F(HostJniTest, TheExportedEntryPointsConvertJavaStrings) {
    const char* names[] = {
        "Java_com_brindleworks_games_meadowkeep_AppActivity_nativePaySuccess",
        "Java_com_brindleworks_games_meadowkeep_AppActivity_nativeStoreInfoUpdated"};
    void* paySuccess = dlsym(RTLD_DEFAULT, names[0]);
    void* storeInfo = dlsym(RTLD_DEFAULT, names[1]);
    ASSERT_NE(paySuccess, nullptr);
    ASSERT_NE(storeInfo, nullptr);
    jclass activity = env->FindClass(ZvPlatforms::HOST_CLASS);
    ASSERT_NE(activity, nullptr);
    // The VM looks for native methods only in libraries loaded through Java, so the functions
    // found above are bound to the class by hand.
    JNINativeMethod natives[] = {{const_cast<char*>("nativePaySuccess"),
                                  const_cast<char*>("(Ljava/lang/String;)V"), paySuccess},
                                 {const_cast<char*>("nativeStoreInfoUpdated"),
                                  const_cast<char*>("(Ljava/lang/String;)V"), storeInfo}};
    ASSERT_EQ(env->RegisterNatives(activity, natives, 2), JNI_OK);

    lark::Director::getInstance()->reset();
    ZvGameShared::getInstance()->loadStoreItemInfos(R"(<s><shop_info><store_id>9</store_id>
        <item_count>250</item_count><category>2</category><google_pid>coins_ü</google_pid>
        </shop_info></s>)");
    ZvGameDatas* datas = ZvGameDatas::getInstance();
    int before = datas->getMoney().getNum();

    jmethodID report = env->GetStaticMethodID(activity, "reportFromThread",
                                              "(Ljava/lang/String;Ljava/lang/String;)V");
    // The text is the product id, a bar and the price; only the part after the bar becomes
    // price_str. The ü and € take two and three bytes in UTF-8, so a conversion that treats each
    // byte as a character would show up.
    jstring prices = env->NewStringUTF("coins_ü|9,99 €");
    jstring product = env->NewStringUTF("coins_ü");
    env->CallStaticVoidMethod(activity, report, prices, product);
    ASSERT_FALSE(env->ExceptionCheck());
    // The results are looked at only after a few frames, which gives work handed to the main
    // thread a chance to run.
    for (int frame = 0; frame < 3; ++frame) {
        lark::Director::getInstance()->stepFrame();
    }
    EXPECT_EQ(ZvGameShared::getInstance()->getStoreItemInfo(9)->price_str, "9,99 €");
    // The 250 is the item_count of the entry whose google_pid matches the reported product.
    EXPECT_EQ(datas->getMoney().getNum(), before + 250);
    env->DeleteLocalRef(prices);
    env->DeleteLocalRef(product);
    env->DeleteLocalRef(activity);
    lark::Director::getInstance()->reset();
}

}  // namespace

#endif
