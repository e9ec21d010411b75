// The platform bridge through the engine's host-part registry, answered by the native stand-in.
#include <gtest/gtest.h>

#include "AdviewHelperX.h"
#include "HostPartStandIn.h"
#include "engine/host_bridge.h"
#include "support/test_platform.h"

extern "C" void Java_com_quillmore_game_zorvant_AdviewHelper_awards(void*, void*);

namespace {

class BridgeTest : public ::testing::Test {
  protected:
    void TearDown() override {
        zen::HostBridge::shared().unregisterAll();
        AdviewHelperX::sharedHelper()->setShopView(nullptr);
        AdviewHelperX::setRmbBuyOkHook(nullptr);
    }
    AdviewHelperX* helper = AdviewHelperX::sharedHelper();
};

TEST_F(BridgeTest, SkipsCallsWhenTheHostPartIsMissing) {
    zen::HostBridge::shared().unregisterAll();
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
    EXPECT_EQ(helper->getMemTotal(), 0);
    EXPECT_EQ(calls, 1);
}

TEST_F(BridgeTest, StandInStartsHiddenAndLoadingAndRecordsWhatItIsAsked) {
    HostPartStandIn host;
    host.install();
    Json::Value start(Json::objectValue);
    start["banner"] = "hidden";
    start["interstitial"] = false;
    start["loading"] = true;
    start["storeOpens"] = 0;
    EXPECT_EQ(host.toJson(), start);

    struct Step {
        void (*call)(AdviewHelperX*);
        const char* banner;
        bool interstitial;
        bool loading;
        int storeOpens;
    };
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
    EXPECT_EQ(helper->getSysTime(), 1700000000 / 60);
    host.setSystemTimeOverride(10080);
    EXPECT_EQ(helper->getSysTime(), 10080);
    host.clearSystemTimeOverride();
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

    auto* view = reinterpret_cast<ShopView*>(&notifications);
    helper->setShopView(view);
    Java_com_quillmore_game_zorvant_AdviewHelper_awards(nullptr, nullptr);
    EXPECT_EQ(notified, view);
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(helper->getShopView(), nullptr);
    Java_com_quillmore_game_zorvant_AdviewHelper_awards(nullptr, nullptr);
    EXPECT_EQ(notifications, 1);
}

}  // namespace
