// The host part's methods answered natively, through the same registry a device build uses.
#include "HostPartStandIn.h"

#include <unistd.h>

#include <functional>
#include <utility>

#include "AdviewHelperX.h"
#include "common/Utils.h"
#include "engine/host_bridge.h"

namespace {

// Physical pages times page size in whole megabytes: 2097152 pages of 4096 bytes give 8192. It
// returns 0 when the system reports neither, and caps larger results at the int maximum.
int machineMemoryMegabytes() {
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    // Widened before multiplying, since the byte count can exceed a 32-bit long.
    long long megabytes = static_cast<long long>(pages) * pageSize / (1024 * 1024);
    return megabytes > 0x7fffffff ? 0x7fffffff : static_cast<int>(megabytes);
}

}  // namespace

HostPartStandIn::HostPartStandIn() : memoryMegabytes(machineMemoryMegabytes()) {}

HostPartStandIn::~HostPartStandIn() {
    if (installed) zen::HostBridge::shared().unregisterAll();
}

void HostPartStandIn::install() {
    zen::HostBridge& bridge = zen::HostBridge::shared();
    const auto add = [&bridge](const char* name, const char* signature, std::function<int()> method) {
        bridge.registerStaticMethod(AdviewHelperX::kHostClassName, name, signature, std::move(method));
    };
    // The callable refers to the member itself, so it outlives this call but not this object. It
    // returns 0 because the registry takes int functions even for "()V".
    const auto setFlag = [](bool& flag, bool value) {
        return [&flag, value] {
            flag = value;
            return 0;
        };
    };
    // Names and signatures must equal those AdviewHelperX passes to callStatic, which returns 0
    // when the lookup fails.
    add("getSystemTime", "()I", [this] { return getSystemTime(); });
    add("getMemory", "()I", [this] { return memoryMegabytes; });
    add("show", "()V", setFlag(bannerShown, true));
    add("hide", "()V", setFlag(bannerShown, false));
    add("setTopRight", "()V", setFlag(bannerTopRight, true));
    add("setTopCenter", "()V", setFlag(bannerTopRight, false));
    add("showInterstitial", "()V", setFlag(interstitialShown, true));
    add("hideInterstitial", "()V", setFlag(interstitialShown, false));
    add("hideLoading", "()V", setFlag(loadingShown, false));
    add("openStore", "()V", [this] {
        ++storeOpens;
        return 0;
    });
    installed = true;
}

// A separate flag marks the override, so 0 is a usable time.
void HostPartStandIn::setSystemTimeOverride(int minutes) {
    hasSystemTimeOverride = true;
    systemTimeOverride = minutes;
}

void HostPartStandIn::clearSystemTimeOverride() {
    hasSystemTimeOverride = false;
}

int HostPartStandIn::getSystemTime() const {
    if (hasSystemTimeOverride) return systemTimeOverride;
    return static_cast<int>(Utils::secondNow() / 60);
}

std::string HostPartStandIn::getBanner() const {
    if (!bannerShown) return "hidden";
    // The position is kept while the banner is hidden, so it can be set before showing.
    return bannerTopRight ? "top-right" : "top-center";
}

Json::Value HostPartStandIn::toJson() const {
    Json::Value host(Json::objectValue);
    host["banner"] = getBanner();
    host["interstitial"] = interstitialShown;
    host["loading"] = loadingShown;
    host["storeOpens"] = storeOpens;
    return host;
}
