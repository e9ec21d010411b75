// The registry of the host part's static methods that the platform bridge calls.
#include "engine/host_bridge.h"

#include <utility>

namespace zen {

HostBridge& HostBridge::shared() {
    // Allocated once and never deleted, so the bridge stays usable while other static objects are
    // destroyed at exit.
    static HostBridge* const bridge = new HostBridge();
    return *bridge;
}

void HostBridge::registerStaticMethod(const std::string& className, const std::string& methodName,
                                      const std::string& signature, std::function<int()> method) {
    methods[std::make_tuple(className, methodName, signature)] = std::move(method);
}

void HostBridge::unregisterAll() {
    methods.clear();
}

bool HostBridge::getStaticMethodInfo(StaticMethodInfo& info, const std::string& className,
                                     const std::string& methodName, const std::string& signature) const {
    // A reused info first frees what its last look-up held, and a registry miss then leaves its
    // call empty.
    info.releaseLocalRef();
    // The remote's answer is final: a miss there does not fall back to the registry, and
    // callObserver is not told of remote calls.
    if (remote) return remote(info, className, methodName, signature);
    auto it = methods.find(std::make_tuple(className, methodName, signature));
    // A method registered as an empty function counts as not found.
    if (it == methods.end() || !it->second) return false;
    info.call = it->second;
    if (callObserver) {
        // The lambda owns copies, so an info already filled still works after unregisterAll and
        // keeps the observer set at look-up time.
        info.call = [method = it->second, observer = callObserver, methodName] {
            const int result = method();
            observer(methodName);
            return result;
        };
    }
    return true;
}

}  // namespace zen
