// The native stand-in for the app's host part on the desktop and headless hosts: it answers the
// bridge's calls and records what the game asked of it, for the scene dump and for tests.
#pragma once

#include <json/json.h>

#include <string>

class HostPartStandIn {
  public:
    /// Starts as the app does: banner hidden (at the top centre once shown), no full-screen ad,
    /// loading indicator up until the game hides it, no store page opened, the machine's memory.
    HostPartStandIn();
    /// Removes the registration, so the bridge never calls a freed stand-in.
    ~HostPartStandIn();
    HostPartStandIn(const HostPartStandIn&) = delete;
    HostPartStandIn& operator=(const HostPartStandIn&) = delete;

    /// Registers the host part's methods with the engine's registry, answered by this object.
    void install();

    /// Makes "getSystemTime" return `minutes` instead of the minutes since 1970 (script `systime N`).
    void setSystemTimeOverride(int minutes);
    /// Returns "getSystemTime" to the engine's time of day.
    void clearSystemTimeOverride();
    /// What "getSystemTime" answers: whole minutes since 1970, or the override.
    int getSystemTime() const;
    /// The device memory in MB that "getMemory" answers.
    void setMemory(int megabytes) { memoryMegabytes = megabytes; }
    int getMemory() const { return memoryMegabytes; }

    /// "hidden", "top-center" or "top-right".
    std::string getBanner() const;
    bool isInterstitialShown() const { return interstitialShown; }
    bool isLoadingShown() const { return loadingShown; }
    int getStoreOpens() const { return storeOpens; }
    /// {"banner": ..., "interstitial": ..., "loading": ..., "storeOpens": N}, shown as "host" in the dump.
    Json::Value toJson() const;

  private:
    bool installed = false;
    bool hasSystemTimeOverride = false;
    int systemTimeOverride = 0;
    int memoryMegabytes = 0;
    bool bannerShown = false;
    bool bannerTopRight = false;
    bool interstitialShown = false;
    bool loadingShown = true;
    int storeOpens = 0;
};
