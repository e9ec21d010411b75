// The platform bridge: static calls into the app's host part (ads, store page, loading indicator,
// system time, memory) and the reward callback that the host part sends back.
#pragma once

#include "engine/object.h"

class ShopView;

class AdviewHelperX : public zen::Object {
  public:
    /// How the bridge tells a registered shop view that an external reward arrived; the shop view
    /// installs it, so the bridge needs no knowledge of the shop's class.
    using RmbBuyOkHook = void (*)(ShopView* view);

    /// The host part's class whose static methods the bridge calls.
    static const char* const kHostClassName;

    /// The bridge, made on first call and never released.
    static AdviewHelperX* sharedHelper();

    /// The host part's clock ("getSystemTime"); 0 when it cannot be reached.
    int getSysTime();
    /// The device memory as the host part reports it ("getMemory"); 0 when it cannot be reached.
    int getMemTotal();
    /// Shows the banner ad.
    void showAd();
    /// Hides the banner ad.
    void hideAd();
    /// Moves the banner ad to the top right corner.
    void setAdTopRight();
    /// Moves the banner ad to the top centre.
    void setAdTopCenter();
    /// Shows the full-screen ad.
    void showInterstitial();
    /// Hides the full-screen ad.
    void hideInterstitial();
    /// Hides the host part's loading indicator.
    void hideWaiting();
    /// Opens the game's page in the app store.
    void openStore();

    /// The shop view to notify of an external reward (not retained), or null.
    void setShopView(ShopView* view) { shopView = view; }
    ShopView* getShopView() const { return shopView; }
    /// Installs the notification that notifyAddScore sends to the registered shop view.
    static void setRmbBuyOkHook(RmbBuyOkHook hook);
    /// The external reward arrived: notifies the registered shop view, if any, and clears it.
    void notifyAddScore();

  private:
    AdviewHelperX() = default;
    int callStatic(const char* method, const char* signature);

    ShopView* shopView = nullptr;
};
