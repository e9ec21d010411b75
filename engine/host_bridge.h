// Calls into the app's host part: a registry of static methods keyed by class, method and signature.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <tuple>

namespace zen {

/// What a successful look-up yields: the method to call. Int methods return their value; void
/// methods return 0. `releaseLocalRef` stands for freeing the host's class reference after the call.
struct StaticMethodInfo {
    /// Calls the method; int methods return their value, void ones 0.
    std::function<int()> call;
    void releaseLocalRef() { call = nullptr; }
};

/// The host part's static methods. Hosts register native stand-ins; a failed look-up returns false
/// and the caller skips the call.
class HostBridge {
  public:
    /// The one bridge of the program.
    static HostBridge& shared();

    /// Registers (or replaces) a method. Signatures use the JNI form, e.g. "()I" or "()V".
    void registerStaticMethod(const std::string& className, const std::string& methodName,
                              const std::string& signature, std::function<int()> method);
    /// Forgets every registered method (for tests and restarts).
    void unregisterAll();
    /// Fills `info` and returns true when the class has a method of that name and signature.
    bool getStaticMethodInfo(StaticMethodInfo& info, const std::string& className,
                             const std::string& methodName, const std::string& signature) const;

  private:
    std::map<std::tuple<std::string, std::string, std::string>, std::function<int()>> methods;
};

}  // namespace zen
