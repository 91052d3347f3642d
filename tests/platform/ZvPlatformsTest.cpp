/*
 * Drives ZvPlatforms with no host, with a RegisteredHost given hand-made methods, and with
 * ZvDesktopHost with and without its sandbox store; a separate test covers the device language.
 * Requests leave through HostBridge, and the host's answers take effect on the main thread when
 * the Director steps a frame, so tests step frames before they look at prices or money. Analytics
 * are read back from the writable folder. The bridge, director, catalog and player data are
 * singletons shared between tests, which is why the fixture sets them up and clears them around
 * each one.
 */
#include "platform/ZvPlatforms.h"

#include <gtest/gtest.h>

#include <rapidjson/document.h>
#include <filesystem>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <thread>

#include "data/ZvGameShared.h"
#include "data/ZvStoreItemInfo.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HostBridge.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/LabelBMFont.h"
#include "platform/ZvDesktopHost.h"
#include "save/ZvGameDatas.h"
#include "tests/support/ScopedLocaleEnv.h"
#include "tests/support/TempFolder.h"

namespace {

// Offers 5 and 6, of category 2, are the ones treated as real-money packs. Offer 7 has a
// google_pid too but is of category 1, so it serves as the counterexample for prices, the product
// list and purchases.
const char* const OFFERS = R"(<shop>
  <shop_info><store_id>5</store_id><item_id>0</item_id><item_count>500</item_count>
    <category>2</category><google_pid>p1</google_pid></shop_info>
  <shop_info><store_id>6</store_id><item_id>0</item_id><item_count>3000</item_count>
    <category>2</category><google_pid>p2</google_pid></shop_info>
  <shop_info><store_id>7</store_id><category>1</category><google_pid>p3</google_pid></shop_info>
</shop>)";

// Gives each test its own writable folder, new player data and a reset director. `platforms` is a
// singleton and keeps its flags from one test to the next, so a test that depends on a flag sets
// or clears it first.
class PlatformsTest : public testing::Test {
  protected:
    void SetUp() override {
        lark::FileUtils::getInstance()->setWritablePath(folder.path());
        // The player data of a test before would save into that test's folder, long gone.
        ZvGameDatas::destroyInstance();
        lark::Director::getInstance()->reset();
        ZvGameShared::getInstance()->loadStoreItemInfos(OFFERS);
    }
    void TearDown() override {
        // Leaves the bridge empty again, which the test of the defaults without a host relies on.
        lark::HostBridge::getInstance().setHost(nullptr);
        lark::Director::getInstance()->reset();
        // Done here rather than left to the next SetUp, since `folder` still exists now and goes
        // away with the fixture right after TearDown.
        ZvGameDatas::destroyInstance();
    }
    // Steps frames until `done` holds, for at most `seconds` of real time.
    static bool stepUntil(const std::function<bool()>& done, double seconds) {
        // The steady clock keeps the limit right even if the system time is changed during the
        // wait.
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < until) {
            lark::Director::getInstance()->stepFrame();
            // Gives the thread that answers for the store time to run between frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Asked once more, so that a result brought by the very last frame before the limit still
        // counts.
        return done();
    }
    ZvPlatforms* platforms = ZvPlatforms::getInstance();
    TempFolder folder;
};

TEST_F(PlatformsTest, MethodsResolveOnlyWithTheirExactSignature) {
    auto host = std::make_unique<lark::RegisteredHost>();
    // The signature is in JNI notation: (I)V takes an int and returns nothing, while (J)V takes a
    // long. Class, name and signature must all match for a method to be found.
    host->addStaticMethod("a/B", "f", "(I)V", [](const auto&) { return lark::HostValue{}; });
    EXPECT_TRUE(host->hasStaticMethod("a/B", "f", "(I)V"));
    EXPECT_FALSE(host->hasStaticMethod("a/B", "f", "(J)V"));
    EXPECT_FALSE(host->hasStaticMethod("a/C", "f", "(I)V"));
    // The bridge takes over the host here and `host` is null afterwards, so the direct lookups
    // come before this line and the later calls go through the bridge.
    lark::HostBridge::getInstance().setHost(std::move(host));
    // Even a void method answers with a value, an empty HostValue. That lets has_value() tell a
    // method that ran from one that was not found.
    EXPECT_TRUE(lark::HostBridge::getInstance().callStatic("a/B", "f", "(I)V", {1}).has_value());
    EXPECT_FALSE(lark::HostBridge::getInstance().callStatic("a/B", "g", "()V").has_value());
}

TEST_F(PlatformsTest, WithoutAHostTheGameKeepsItsDefaults) {
    EXPECT_EQ(platforms->getAppVersion(), "1.0");
    EXPECT_TRUE(platforms->isSupportPurchase());  // a missing method counts as available
    platforms->trackEvent("nothing");             // skipped, with a log line
    EXPECT_FALSE(folder.has("analytics.log"));
}

TEST_F(PlatformsTest, TheDesktopHostAnswersVersionAnalyticsAndPurchaseSupport) {
    ZvDesktopHost::install(false);
    EXPECT_EQ(platforms->getAppVersion(), MEADOW_VERSION);
    EXPECT_FALSE(platforms->isSupportPurchase());
    // The comma and quotes check that the parameters are escaped in the JSON, and 3.7 checks that
    // the value is written as a whole number, cut to 3 rather than rounded to 4.
    platforms->trackEventWithParams("stage_clear", 3.7f, "stage=4,\"quoted\"");
    platforms->trackEvent("menu");
    std::istringstream lines(folder.read("analytics.log"));
    std::string line;
    std::vector<rapidjson::Document> events;
    while (std::getline(lines, line)) {
        // The log is one JSON object per line, not one document, so each line is parsed by itself.
        events.emplace_back().Parse(line.c_str());
        ASSERT_TRUE(events.back().IsObject()) << line;
    }
    ASSERT_EQ(events.size(), 2u);
    EXPECT_STREQ(events[0]["event"].GetString(), "stage_clear");
    EXPECT_STREQ(events[0]["params"].GetString(), "stage=4,\"quoted\"");
    EXPECT_EQ(events[0]["value"].GetInt(), 3);
    EXPECT_STREQ(events[1]["event"].GetString(), "menu");
}

// The log is cut where it passes its size: the older lines go to analytics.log.1, replacing the
// ones kept there before, and the new line starts a fresh log.
TEST_F(PlatformsTest, TheAnalyticsLogRotatesOncePastItsSize) {
    ZvDesktopHost::install(false);
    const std::string full(ZvDesktopHost::MAX_ANALYTICS_BYTES, 'a');
    // Starts the log one byte below the limit. The size is judged before a line is added, so
    // "under" is still appended and takes the log past the limit, and "over" is the first call to
    // find it too long and rotate it.
    folder.write("analytics.log", full.substr(1));
    folder.write("analytics.log.1", "older\n");
    platforms->trackEvent("under");
    EXPECT_EQ(folder.read("analytics.log.1"), "older\n") << "one byte short: no rotation";
    EXPECT_NE(folder.read("analytics.log").find("under"), std::string::npos);

    const std::string before = folder.read("analytics.log");
    // Makes sure the log really has reached the limit; otherwise the next event would rightly not
    // rotate it.
    ASSERT_GE(before.size(), ZvDesktopHost::MAX_ANALYTICS_BYTES);
    platforms->trackEvent("over");
    EXPECT_EQ(folder.read("analytics.log.1"), before);
    const std::string fresh = folder.read("analytics.log");
    EXPECT_NE(fresh.find("over"), std::string::npos);
    EXPECT_EQ(fresh.find("under"), std::string::npos);
    // A single newline shows that the new log holds the one new line and nothing carried over.
    EXPECT_EQ(std::count(fresh.begin(), fresh.end(), '\n'), 1);
}

TEST_F(PlatformsTest, PricesApplyToRealMoneyOffersOnTheMainThread) {
    // The flag may still be set from an earlier test, and the check before the frame needs it
    // clear.
    platforms->clearStoreInfoUpdated();
    // Calls the host's entry point directly. The text is split at ";" into entries and at "|" into
    // product and price: "p2|$4.99|x" gives $4.99 and its third field is dropped, "ab" has no
    // price and changes nothing, and p3 is a known product but not a real-money one.
    Java_com_brindleworks_games_meadowkeep_AppActivity_nativeStoreInfoUpdated(
        nullptr, nullptr, lark::HostBridge::desktopString("p1|$0.99;p2|$4.99|x;p3|$1;ab"));
    EXPECT_FALSE(platforms->isStoreInfoUpdated());  // nothing changes off the main thread
    // The update was queued by the call above and is carried out in this frame.
    lark::Director::getInstance()->stepFrame();
    EXPECT_TRUE(platforms->isStoreInfoUpdated());
    ZvGameShared* shared = ZvGameShared::getInstance();
    EXPECT_EQ(shared->getStoreItemInfo(5)->price_str, "$0.99");
    EXPECT_EQ(shared->getStoreItemInfo(6)->price_str, "$4.99");
    EXPECT_EQ(shared->getStoreItemInfo(7)->price_str, "");  // not a real-money offer
}

// A product list the host could not take was never sent: the next opening of the coins page
// asks again, and once the host has it, no opening asks again.
TEST_F(PlatformsTest, TheProductListIsSentAgainUntilTheHostHasTakenIt) {
    // Clears what an earlier test may have left, since a list already marked as sent would not be
    // sent again.
    platforms->forgetProductListSent();
    lark::HostBridge::getInstance().setHost(std::make_unique<lark::RegisteredHost>());
    platforms->initStoreInfos();  // a host without the method
    EXPECT_FALSE(platforms->isProductListSent());

    auto host = std::make_unique<lark::RegisteredHost>();
    std::vector<std::string> lists;
    // Registered under the constants ZvPlatforms itself declares, so the name and signature cannot
    // drift from the ones it calls.
    host->addStaticMethod(ZvPlatforms::HOST_CLASS, ZvPlatforms::GET_IAB_LIST.name,
                          ZvPlatforms::GET_IAB_LIST.signature,
                          [&lists](const std::vector<lark::HostValue>& args) {
                              lists.push_back(std::get<std::string>(args.at(0)));
                              return lark::HostValue{};
                          });
    lark::HostBridge::getInstance().setHost(std::move(host));
    platforms->initStoreInfos();
    platforms->initStoreInfos();
    // Two openings lead to one request. The list joins the real-money products with ";" and leaves
    // out p3.
    EXPECT_EQ(lists, std::vector<std::string>{"p1;p2"});
    EXPECT_TRUE(platforms->isProductListSent());
}

TEST_F(PlatformsTest, TheSandboxStoreGrantsAPurchaseFromAnotherThread) {
    ZvDesktopHost::install(true);
    EXPECT_TRUE(platforms->isSupportPurchase());
    // Debug mode is 0 here and in the full-bag test, the two that read the analytics of a purchase
    // afterwards.
    platforms->setIsDebugMode(0);
    ZvGameDatas* datas = ZvGameDatas::getInstance();
    int before = datas->getMoney().getNum();
    platforms->requestPurchaseTagItem(6);
    // Offer 6 carries 3000 of item 0, which is paid out as money. The answer comes from another
    // thread, so the test steps until the sum is right, with 30 seconds as the limit, instead of
    // trusting a fixed number of frames.
    EXPECT_TRUE(stepUntil([&] { return datas->getMoney().getNum() == before + 3000; }, 30.0));
    EXPECT_NE(folder.read("analytics.log").find("store_buy"), std::string::npos);
    EXPECT_NE(folder.read("analytics.log").find("product_id=0"), std::string::npos);

    // Each pack at its own price, as the catalog has it, not one price for all.
    ZvStoreItemInfo* pack = ZvGameShared::getInstance()->getStoreItemInfo(5);
    // A price is planted, the list requested and the price wiped again, so it can only return
    // through the store's answer. This also means the sandbox has to read the catalog's price
    // during the request, before the next line clears it.
    pack->price_str = "$3.33";
    platforms->getGoogleIabList();
    pack->price_str.clear();
    EXPECT_TRUE(stepUntil([pack] { return pack->price_str == "$3.33"; }, 30.0));
    // A product the catalog does not have gets the fixed sandbox price instead of failing.
    EXPECT_EQ(ZvDesktopHost::sandboxPrice("no.such.pack"), ZvDesktopHost::SANDBOX_PRICE);
}

// The threads of this process, as the system counts them.
size_t threadCount() {
    // Linux keeps one entry under /proc/self/task for each thread of the process, so counting the
    // entries counts the threads.
    size_t count = 0;
    for ([[maybe_unused]] const auto& task :
         std::filesystem::directory_iterator("/proc/self/task")) {
        ++count;
    }
    return count;
}

TEST_F(PlatformsTest, TheSandboxStoreAnswersEveryPurchaseFromOneThreadInOrder) {
    ZvDesktopHost::install(true);
    platforms->setIsDebugMode(1);
    ZvGameDatas* datas = ZvGameDatas::getInstance();
    const int before = datas->getMoney().getNum();
    // Counted after the host is installed, so a thread started by the installation is already
    // included and one more is allowed for a worker that begins with the first purchase.
    const size_t threadsBefore = threadCount();
    for (int i = 0; i < 12; ++i) {
        platforms->requestPurchaseTagItem(6);
    }
    // Looked at before any frame is stepped, straight after the twelve requests. A thread for each
    // purchase would push the count past the limit.
    EXPECT_LE(threadCount(), threadsBefore + 1) << "one thread answers them all";
    // The sum must reach exactly 12 * 3000 = 36000 more than before, so a lost or merged purchase
    // makes the wait run out.
    EXPECT_TRUE(stepUntil([&] { return datas->getMoney().getNum() == before + 12 * 3000; }, 30.0));
}

TEST_F(PlatformsTest, AnUnknownProductGrantsNothing) {
    ZvGameDatas* datas = ZvGameDatas::getInstance();
    int before = datas->getMoney().getNum();
    // p3 is in the catalog, but as a category 1 offer, so a payment reported for it matches no
    // real-money pack.
    Java_com_brindleworks_games_meadowkeep_AppActivity_nativePaySuccess(
        nullptr, nullptr, lark::HostBridge::desktopString("p3"));
    // The payment is reported first and the scene started after it, so the answer is handled in
    // the frames below, when there is a scene to show the message on.
    lark::Director::getInstance()->runWithScene(lark::Scene::create());
    lark::Director::getInstance()->stepFrame();
    lark::Director::getInstance()->stepFrame();
    EXPECT_EQ(datas->getMoney().getNum(), before);
    // The player is told on the running scene.
    lark::Scene* scene = lark::Director::getInstance()->getRunningScene();
    ASSERT_NE(scene, nullptr);
    // The scene was created empty, so its single child is the message; the z order then identifies
    // it as a toast.
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(scene->getChildren()[0]->getLocalZOrder(), ZvToastBoard::TOAST_Z);
}

TEST_F(PlatformsTest, APaidItemForAFullBagWaitsInsteadOfBeingLost) {
    ZvGameShared* shared = ZvGameShared::getInstance();
    // Item 41 needs an entry in the props catalog; the id alone is enough for this test.
    ASSERT_TRUE(shared->loadPropsItemInfos("<i><item_info><item_id>41</item_id></item_info></i>"));
    const int itemId = 41;
    ZvGameDatas* datas = ZvGameDatas::getInstance();
    for (int i = 0; i < ZvGameDatas::INVENTORY_SLOTS; ++i) {
        // The slots are filled with the very item that is then bought, which shows that a paid
        // item is not stacked onto a slot already holding it.
        datas->setInventorySlot(i, itemId, 1);
    }
    // The scene has to run before the purchase, since onPurchaseSuccess is called directly below
    // and its message is looked for without stepping another frame.
    lark::Director::getInstance()->runWithScene(lark::Scene::create());
    lark::Director::getInstance()->stepFrame();
    lark::Scene* scene = lark::Director::getInstance()->getRunningScene();
    ASSERT_NE(scene, nullptr);
    platforms->setIsDebugMode(0);
    ZvDesktopHost::install(false);

    ZvStoreItemInfo* offer = ZvStoreItemInfo::create();
    offer->item_id = itemId;
    offer->item_count = 3;
    // Commas separate the analytics parameters and "=" splits name from value, so both are taken
    // out of the price: "1,299=x" is logged as 1299x.
    offer->price_str = "1,299=x";
    // Compared with a count taken beforehand, so the check does not assume that nothing was
    // waiting.
    size_t waitingBefore = datas->getPendingDeliveryCount();
    platforms->onPurchaseSuccess(offer);
    EXPECT_EQ(datas->getPendingDeliveryCount(), waitingBefore + 1);
    EXPECT_EQ(datas->getStorageNum(itemId), ZvGameDatas::INVENTORY_SLOTS);  // nothing placed
    // One message, and it is the bag-full notice rather than the item-received toast.
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    lark::Node* toast = scene->getChildren()[0];
    ASSERT_EQ(toast->getChildrenCount(), 1u);
    auto* text = dynamic_cast<lark::LabelBMFont*>(toast->getChildren()[0]);
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->getString().find("bag is full"), std::string::npos);
    // The price cannot split the analytics parameters into extra pairs.
    EXPECT_NE(folder.read("analytics.log").find("price=1299x"), std::string::npos);

    // With a free slot the next checkpoint delivers it.
    datas->setInventorySlot(0, 0, 0);
    datas->FlushGameData();
    EXPECT_EQ(datas->getPendingDeliveryCount(), waitingBefore);
    // Emptying slot 0 removes one item and the delivery then brings all three, so with 20 slots
    // the total would be 19 + 3 = 22.
    EXPECT_EQ(datas->getStorageNum(itemId), ZvGameDatas::INVENTORY_SLOTS - 1 + 3);
    // Empties the pool while the fixture's folder and player data still exist, ahead of TearDown.
    lark::AutoreleasePool::getInstance().clear();
}

TEST_F(PlatformsTest, TheDesktopHostLogsEachKindOfAdCallOnceAndOnlyWhenVerbose) {
    for (bool verbose : {false, true}) {
        // A new host for each round, so that what counts as already logged starts afresh.
        ZvDesktopHost::install(false);
        lark::setLogVerbose(verbose);
        testing::internal::CaptureStderr();
        for (int i = 0; i < 3; ++i) {
            // The arguments differ from call to call (visible, hidden, visible; positions 0, 1,
            // 2), so the limit of one line must go by the kind of call and not by its values.
            platforms->setPlatformAdVisible(i % 2 == 0);
            platforms->setPlatformAdPos(i);
        }
        std::string log = testing::internal::GetCapturedStderr();
        // The setting is global, so it goes back to off before the checks and the tests that
        // follow.
        lark::setLogVerbose(false);
        // Counts the occurrences of `what`, so a second line of the same kind fails the test where
        // a plain search would pass.
        auto count = [&log](const std::string& what) {
            size_t found = 0;
            for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) {
                ++found;
            }
            return found;
        };
        size_t expected = verbose ? 1 : 0;
        EXPECT_EQ(count("desktop host: banner visibility"), expected) << log;
        EXPECT_EQ(count("desktop host: banner position"), expected) << log;
    }
}

}  // namespace

namespace {

// The first start's language: the first locale variable set and not empty decides, the C
// locale meaning English, and the LANGUAGE list leads only beside a locale that is not C.
TEST(DeviceLanguage, FollowsTheLocaleVariablesAsTheCLibraryDoes) {
    // A null pointer stands for a variable that is not set and "" for one set to nothing; the
    // table checks that both are passed over.
    struct Case {
        const char* language;  // LANGUAGE
        const char* all;       // LC_ALL
        const char* messages;  // LC_MESSAGES
        const char* lang;      // LANG
        int expected;
    };
    // LC_ALL is asked first, then LC_MESSAGES, then LANG. With "zh_CN" in LANGUAGE, an LC_ALL of
    // "C" still gives English, but "C.UTF-8" does not count as the C locale there, so the list
    // leads and gives Chinese. zh_TW and zh_CN both map to the one Chinese value.
    const Case cases[] = {
        {nullptr, "C", nullptr, "zh_CN.UTF-8", LANGUAGE_ENGLISH},
        {nullptr, "POSIX", "zh_CN.UTF-8", "zh_CN.UTF-8", LANGUAGE_ENGLISH},
        {"zh_CN", "C", nullptr, "zh_CN.UTF-8", LANGUAGE_ENGLISH},
        {nullptr, nullptr, "C", "zh_CN.UTF-8", LANGUAGE_ENGLISH},
        {nullptr, nullptr, "zh_TW", "en_US.UTF-8", LANGUAGE_CHINESE},
        {nullptr, "", nullptr, "zh_CN", LANGUAGE_CHINESE},
        {nullptr, "", "", "zh_CN.UTF-8", LANGUAGE_CHINESE},
        {nullptr, "zh_CN.UTF-8", "en_US.UTF-8", "C", LANGUAGE_CHINESE},
        {"zh_CN:en", nullptr, nullptr, "en_GB.UTF-8", LANGUAGE_CHINESE},
        {"zh_CN", "C.UTF-8", nullptr, nullptr, LANGUAGE_CHINESE},
        {"en", nullptr, nullptr, "zh_CN.UTF-8", LANGUAGE_ENGLISH},
        {"zh_CN", nullptr, nullptr, nullptr, LANGUAGE_ENGLISH},  // nothing set is C
        {nullptr, "", "", "", LANGUAGE_ENGLISH},
    };
    for (const Case& c : cases) {
        ScopedLocaleEnv env(c.language, c.all, c.messages, c.lang);
        EXPECT_EQ(ZvPlatforms::getDeviceLanguage(), c.expected) << env.description();
    }
}

}  // namespace
