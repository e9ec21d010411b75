// Static calls into the Java VM's classes for the host bridge. Every call frees the local references
// it makes: the game runs inside one long native call, whose local frame is never popped.
#include "engine/jni/java_bridge.h"

#include <cstdio>

#include "engine/host_bridge.h"

namespace zen {
namespace java {

namespace {

JavaVM* keptVm = nullptr;

// The exception's own toString(), or a placeholder when even that fails.
std::string describe(JNIEnv* env, jthrowable thrown) {
    std::string text = "(no description)";
    jclass type = env->GetObjectClass(thrown);
    jmethodID toString = type ? env->GetMethodID(type, "toString", "()Ljava/lang/String;") : nullptr;
    jstring string = toString ? static_cast<jstring>(env->CallObjectMethod(thrown, toString)) : nullptr;
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
    } else if (string) {
        if (const char* chars = env->GetStringUTFChars(string, nullptr)) {
            text = chars;
            env->ReleaseStringUTFChars(string, chars);
        }
    }
    if (string) env->DeleteLocalRef(string);
    if (type) env->DeleteLocalRef(type);
    return text;
}

}  // namespace

void keepVm(JavaVM* vm) {
    keptVm = vm;
    if (vm)
        HostBridge::shared().setRemote(findStaticMethod);
    else
        HostBridge::shared().setRemote(nullptr);
}

JavaVM* getVm() {
    return keptVm;
}

JNIEnv* currentEnv() {
    if (!keptVm) return nullptr;
    void* env = nullptr;
    jint status = keptVm->GetEnv(&env, JNI_VERSION_1_6);
    if (status == JNI_EDETACHED) {
        // A native thread the VM does not know yet; it stays attached for the rest of the process.
        status = keptVm->AttachCurrentThread(&env, nullptr);
    }
    return status == JNI_OK ? static_cast<JNIEnv*>(env) : nullptr;
}

bool clearException(JNIEnv* env, const std::string& where) {
    if (!env->ExceptionCheck()) return false;
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    const std::string text = thrown ? describe(env, thrown) : "(no description)";
    if (thrown) env->DeleteLocalRef(thrown);
    std::fprintf(stderr, "java call %s failed: %s\n", where.c_str(), text.c_str());
    return true;
}

bool findStaticMethod(StaticMethodInfo& info, const std::string& className, const std::string& methodName,
                      const std::string& signature) {
    const char returnType = signature.empty() ? '\0' : signature.back();
    if (returnType != 'I' && returnType != 'V') return false;
    JNIEnv* env = currentEnv();
    if (!env) return false;
    // A missing class or method leaves NoClassDefFoundError or NoSuchMethodError pending: the call is
    // simply skipped, so the error is dropped.
    jclass type = env->FindClass(className.c_str());
    if (!type) {
        env->ExceptionClear();
        return false;
    }
    jmethodID method = env->GetStaticMethodID(type, methodName.c_str(), signature.c_str());
    if (!method) {
        env->ExceptionClear();
        env->DeleteLocalRef(type);
        return false;
    }
    const std::string where = className + "." + methodName + signature;
    info.call = [env, type, method, returnType, where] {
        int result = 0;
        if (returnType == 'I')
            result = env->CallStaticIntMethod(type, method);
        else
            env->CallStaticVoidMethod(type, method);
        return clearException(env, where) ? 0 : result;
    };
    info.release = [env, type] { env->DeleteLocalRef(type); };
    return true;
}

}  // namespace java
}  // namespace zen
