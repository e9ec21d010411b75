// The platform bridge through the engine's host-part registry, answered by the native stand-in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdviewHelperX.h"
#include "HostPartStandIn.h"
#include "engine/host_bridge.h"
#include "support/test_platform.h"

// Checks how calls on the shared AdviewHelperX travel through zen::HostBridge to whatever answers
// for the host: a lambda registered under class, method and signature, a HostPartStandIn that
// installs its own methods, or a remote look-up that takes the place of both. An unanswered call
// is skipped, and an int getter then gives 0, so the tests use non-zero answers to tell the two
// apart. The last test goes the other way, from the host's exported awards function to the shop
// view kept in the helper. Bridge, helper and hook are shared by the whole process, so the fixture
// resets them after each test.
extern "C" void Java_com_quillmore_game_zorvant_AdviewHelper_awards(void*, void*);

namespace {

class BridgeTest : public ::testing::Test {
  protected:
    // The remote look-up and the observer hold references to locals of the test body, which are
    // gone by the time this runs. They must be dropped here, or a call in a later test would reach
    // dead objects.
    void TearDown() override {
        zen::HostBridge::shared().setRemote(nullptr);
        zen::HostBridge::shared().setCallObserver(nullptr);
        zen::HostBridge::shared().unregisterAll();
        AdviewHelperX::sharedHelper()->setShopView(nullptr);
        AdviewHelperX::setRmbBuyOkHook(nullptr);
    }
    AdviewHelperX* helper = AdviewHelperX::sharedHelper();
};

TEST_F(BridgeTest, SkipsCallsWhenTheHostPartIsMissing) {
    zen::HostBridge::shared().unregisterAll();
    // With an empty registry the getters fall back to 0. The two void calls after them have no
    // result to check; they only have to return.
    EXPECT_EQ(helper->getSysTime(), 0);
    EXPECT_EQ(helper->getMemTotal(), 0);
    helper->showAd();
    helper->openStore();
}

TEST_F(BridgeTest, CallsTheRegisteredMethodsByNameAndSignature) {
    int calls = 0;
    zen::HostBridge::shared().registerStaticMethod(AdviewHelperX::kHostClassName, "getMemory", "()I", [&] {
        ++calls;
        return 512;
    });
    EXPECT_EQ(helper->getMemTotal(), 512);
    // Another signature is another method: the look-up fails and the call is skipped.
    zen::HostBridge::shared().unregisterAll();
    zen::HostBridge::shared().registerStaticMethod(AdviewHelperX::kHostClassName, "getMemory", "()V",
                                                   [&] { return ++calls; });
    // The lambda registered under "()V" would have returned 2 and raised the count. A result of 0
    // with the count still at 1 shows that it never ran.
    EXPECT_EQ(helper->getMemTotal(), 0);
    EXPECT_EQ(calls, 1);
}

// The web page hears each answered call by name, after the stand-in has answered it.
TEST_F(BridgeTest, TheCallObserverHearsEachAnsweredCallAfterItRan) {
    HostPartStandIn standIn;
    standIn.install();
    std::vector<std::string> heard;
    zen::HostBridge::shared().setCallObserver([&](const std::string& method) {
        heard.push_back(method + (standIn.isLoadingShown() ? " loading" : " loaded"));
    });
    helper->hideWaiting();
    helper->openStore();
    standIn.setMemory(700);
    EXPECT_EQ(helper->getMemTotal(), 700);
    EXPECT_EQ(heard,
              (std::vector<std::string>{"hideLoading loaded", "openStore loaded", "getMemory loaded"}));
    // a look-up that fails is not heard
    zen::HostBridge::shared().unregisterAll();
    helper->hideWaiting();
    EXPECT_EQ(heard.size(), 3u);
}

// A remote side standing in for the Java VM: records look-ups, answers getMemory, counts releases.
struct FakeRemote {
    std::vector<std::string> lookups;
    int calls = 0;
    int releases = 0;
    // The returned function keeps a pointer to this object, as do the two callbacks it fills in,
    // so the FakeRemote has to outlive their use.
    zen::HostBridge::RemoteLookup lookup() {
        return [this](zen::StaticMethodInfo& info, const std::string& className, const std::string& method,
                      const std::string& signature) {
            // Recorded before the method is refused, so failed look-ups appear in the list too.
            lookups.push_back(className + "." + method + signature);
            if (method != "getMemory") return false;
            info.call = [this] {
                ++calls;
                return 777;
            };
            info.release = [this] { ++releases; };
            return true;
        };
    }
};

TEST_F(BridgeTest, ARemoteSideAnswersInsteadOfTheStandInsAndIsReleasedOncePerCall) {
    int standInCalls = 0;
    zen::HostBridge::shared().registerStaticMethod(AdviewHelperX::kHostClassName, "getMemory", "()I", [&] {
        ++standInCalls;
        return 512;
    });
    FakeRemote remote;
    zen::HostBridge::shared().setRemote(remote.lookup());
    EXPECT_TRUE(zen::HostBridge::shared().hasRemote());
    EXPECT_EQ(helper->getMemTotal(), 777);
    EXPECT_EQ(helper->getMemTotal(), 777);
    // A method the remote side lacks is skipped, although a stand-in has it.
    zen::HostBridge::shared().registerStaticMethod(AdviewHelperX::kHostClassName, "getSystemTime", "()I",
                                                   [&] { return ++standInCalls; });
    EXPECT_EQ(helper->getSysTime(), 0);
    helper->showAd();
    // The repeated getMemory entry shows that each call does its own look-up and that nothing is
    // cached between calls. The refused getSystemTime and show are listed but add nothing to calls
    // or releases, which stay at 2.
    EXPECT_EQ(remote.lookups,
              (std::vector<std::string>{"com/quillmore/game/zorvant/AdviewHelper.getMemory()I",
                                        "com/quillmore/game/zorvant/AdviewHelper.getMemory()I",
                                        "com/quillmore/game/zorvant/AdviewHelper.getSystemTime()I",
                                        "com/quillmore/game/zorvant/AdviewHelper.show()V"}));
    EXPECT_EQ(remote.calls, 2);
    EXPECT_EQ(remote.releases, 2);
    EXPECT_EQ(standInCalls, 0);

    // Removing the remote side brings the earlier registration back without registering it again:
    // the answer is 512, and the remote's list stays at four entries.
    zen::HostBridge::shared().setRemote(nullptr);
    EXPECT_FALSE(zen::HostBridge::shared().hasRemote());
    EXPECT_EQ(helper->getMemTotal(), 512);
    EXPECT_EQ(remote.lookups.size(), 4u);
}

TEST_F(BridgeTest, ALookUpNotCalledIsStillReleasedOnce) {
    FakeRemote remote;
    zen::HostBridge::shared().setRemote(remote.lookup());
    {
        zen::StaticMethodInfo info;
        ASSERT_TRUE(zen::HostBridge::shared().getStaticMethodInfo(info, AdviewHelperX::kHostClassName,
                                                                  "getMemory", "()I"));
        // Reusing the info for a second look-up frees the first one's references first.
        ASSERT_TRUE(zen::HostBridge::shared().getStaticMethodInfo(info, AdviewHelperX::kHostClassName,
                                                                  "getMemory", "()I"));
        EXPECT_EQ(remote.releases, 1);
    }
    // One release came from reusing the info and the second from its destructor at the end of the
    // block, although neither look-up was called.
    EXPECT_EQ(remote.releases, 2);
    EXPECT_EQ(remote.calls, 0);
}

TEST_F(BridgeTest, StandInStartsHiddenAndLoadingAndRecordsWhatItIsAsked) {
    HostPartStandIn host;
    host.install();
    Json::Value start(Json::objectValue);
    start["banner"] = "hidden";
    start["interstitial"] = false;
    start["loading"] = true;
    start["storeOpens"] = 0;
    // The whole object is compared, so an extra or missing field fails as well as a wrong value.
    EXPECT_EQ(host.toJson(), start);

    // One call and the full state expected after it. All rows act on the same host, so each row
    // builds on the ones before it and their order matters.
    struct Step {
        void (*call)(AdviewHelperX*);
        const char* banner;
        bool interstitial;
        bool loading;
        int storeOpens;
    };
    // A position set while the banner is hidden does not show it, but is remembered: setAdTopRight
    // leaves "hidden", and the showAd after it gives "top-right". Once the banner is shown,
    // setAdTopCenter moves it at once.
    const Step steps[] = {
        {[](AdviewHelperX* h) { h->hideAd(); }, "hidden", false, true, 0},
        {[](AdviewHelperX* h) { h->setAdTopRight(); }, "hidden", false, true, 0},
        {[](AdviewHelperX* h) { h->showAd(); }, "top-right", false, true, 0},
        {[](AdviewHelperX* h) { h->setAdTopCenter(); }, "top-center", false, true, 0},
        {[](AdviewHelperX* h) { h->showInterstitial(); }, "top-center", true, true, 0},
        {[](AdviewHelperX* h) { h->hideWaiting(); }, "top-center", true, false, 0},
        {[](AdviewHelperX* h) { h->hideInterstitial(); }, "top-center", false, false, 0},
        {[](AdviewHelperX* h) { h->openStore(); }, "top-center", false, false, 1},
        {[](AdviewHelperX* h) { h->openStore(); }, "top-center", false, false, 2},
        {[](AdviewHelperX* h) { h->hideAd(); }, "hidden", false, false, 2},
    };
    for (const Step& step : steps) {
        step.call(helper);
        Json::Value state = host.toJson();
        EXPECT_EQ(state["banner"].asString(), step.banner);
        EXPECT_EQ(state["interstitial"].asBool(), step.interstitial);
        EXPECT_EQ(state["loading"].asBool(), step.loading);
        EXPECT_EQ(state["storeOpens"].asInt(), step.storeOpens);
    }
}

TEST_F(BridgeTest, StandInClockIsMinutesSince1970UnlessOverridden) {
    TestPlatform platform;
    platform.now = {1700000000, 0};
    HostPartStandIn host;
    host.install();
    // Whole minutes, rounded down: 1700000000 / 60 gives 28333333, with 20 seconds dropped.
    EXPECT_EQ(helper->getSysTime(), 1700000000 / 60);
    host.setSystemTimeOverride(10080);
    EXPECT_EQ(helper->getSysTime(), 10080);
    host.clearSystemTimeOverride();
    // The clock is read at each call, so 600 seconds more give 28333343, ten minutes later, once
    // the override is gone.
    platform.now.seconds += 600;
    EXPECT_EQ(helper->getSysTime(), 1700000600 / 60);
}

TEST_F(BridgeTest, StandInReportsTheConfiguredMemory) {
    HostPartStandIn host;
    EXPECT_GT(host.getMemory(), 0);
    host.setMemory(310);
    host.install();
    EXPECT_EQ(helper->getMemTotal(), 310);
}

TEST_F(BridgeTest, StandInUnregistersWhenDestroyed) {
    {
        HostPartStandIn host;
        host.install();
        // Set after install this time: the registered method reads the value when it is called,
        // not when it is registered.
        host.setMemory(512);
        EXPECT_EQ(helper->getMemTotal(), 512);
    }
    EXPECT_EQ(helper->getMemTotal(), 0);
}

ShopView* notified = nullptr;
int notifications = 0;

TEST_F(BridgeTest, AwardsNotifiesTheRegisteredShopViewOnceAndClearsIt) {
    AdviewHelperX::setRmbBuyOkHook([](ShopView* view) {
        notified = view;
        ++notifications;
    });
    Java_com_quillmore_game_zorvant_AdviewHelper_awards(nullptr, nullptr);
    EXPECT_EQ(notifications, 0);

    // Only the address matters: it serves as a recognisable value to compare, and the hook above
    // stores it without using it as a ShopView.
    auto* view = reinterpret_cast<ShopView*>(&notifications);
    helper->setShopView(view);
    Java_com_quillmore_game_zorvant_AdviewHelper_awards(nullptr, nullptr);
    EXPECT_EQ(notified, view);
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(helper->getShopView(), nullptr);
    // The view was cleared by the award before, so this one finds nobody to notify and the count
    // stays at 1.
    Java_com_quillmore_game_zorvant_AdviewHelper_awards(nullptr, nullptr);
    EXPECT_EQ(notifications, 1);
}

}  // namespace
