// Calls into the app's host part: a registry of static methods keyed by class, method and signature,
// or, once a Java VM has loaded the library, the VM's own classes.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <utility>

namespace zen {

/// What a successful look-up yields: the method to call. Int methods return their value; void
/// methods return 0, and so does a call that failed on the host's side. `releaseLocalRef` frees what
/// the look-up holds (the VM's local class reference); it also runs when the info is destroyed.
struct StaticMethodInfo {
    StaticMethodInfo() = default;
    StaticMethodInfo(const StaticMethodInfo&) = delete;
    StaticMethodInfo& operator=(const StaticMethodInfo&) = delete;
    ~StaticMethodInfo() { releaseLocalRef(); }

    /// Calls the method; int methods return their value, void ones 0.
    std::function<int()> call;
    /// Frees the look-up's references; set by the look-up that holds any.
    std::function<void()> release;
    void releaseLocalRef() {
        if (release) release();
        release = nullptr;
        call = nullptr;
    }
};

/// The host part's static methods. Hosts register native stand-ins; a failed look-up returns false
/// and the caller skips the call.
class HostBridge {
  public:
    /// A look-up into another world (the Java VM): fills the info and returns true when found.
    using RemoteLookup = std::function<bool(StaticMethodInfo& info, const std::string& className,
                                            const std::string& methodName, const std::string& signature)>;

    /// The one bridge of the program.
    static HostBridge& shared();

    /// Registers (or replaces) a method. Signatures use the JNI form, e.g. "()I" or "()V".
    void registerStaticMethod(const std::string& className, const std::string& methodName,
                              const std::string& signature, std::function<int()> method);
    /// Forgets every registered method (for tests and restarts).
    void unregisterAll();
    /// Sends every look-up to `lookup` instead of the registry (null: back to the registry).
    void setRemote(RemoteLookup lookup) { remote = std::move(lookup); }
    /// True while look-ups go to the remote side rather than the registered stand-ins.
    bool hasRemote() const { return static_cast<bool>(remote); }
    /// Hears every call of a registered method by its name, after the method has run (a host that
    /// shows what the game asked for, such as the web page's loading indicator; null: none).
    using CallObserver = std::function<void(const std::string& methodName)>;
    void setCallObserver(CallObserver observer) { callObserver = std::move(observer); }
    /// Fills `info` and returns true when the class has a method of that name and signature.
    bool getStaticMethodInfo(StaticMethodInfo& info, const std::string& className,
                             const std::string& methodName, const std::string& signature) const;

  private:
    std::map<std::tuple<std::string, std::string, std::string>, std::function<int()>> methods;
    RemoteLookup remote;
    CallObserver callObserver;
};

}  // namespace zen
