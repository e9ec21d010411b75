// The engine's side of a Java VM that has loaded the library: the VM itself, the calling thread's
// environment, and the host bridge's look-ups made against the VM's classes.
#pragma once

#include <jni.h>

#include <string>

namespace zen {

struct StaticMethodInfo;

namespace java {

/// Keeps the VM (from JNI_OnLoad) and sends the host bridge's look-ups to it.
void keepVm(JavaVM* vm);
/// The VM that loaded the library, or null.
JavaVM* getVm();
/// The calling thread's environment, attaching the thread to the VM when it is not yet; null
/// without a VM or when attaching fails.
JNIEnv* currentEnv();

/// Finds the class and its static method of that signature ("()I" or "()V"). On success `info`
/// calls it and releases the class reference; a missing class or method leaves nothing pending.
bool findStaticMethod(StaticMethodInfo& info, const std::string& className, const std::string& methodName,
                      const std::string& signature);

/// If a Java exception is pending: clears it, writes one line naming `where` and the exception on
/// stderr and returns true. A pending exception would abort the VM at the next JNI call.
bool clearException(JNIEnv* env, const std::string& where);

}  // namespace java
}  // namespace zen
