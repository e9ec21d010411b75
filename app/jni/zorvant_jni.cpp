// libzorvant.so's entry points for a Java VM: keeping the VM at load, and a native test entry that
// runs the headless host on the calling thread.
#include <jni.h>

#include <memory>
#include <string>
#include <vector>

#include "AppShell.h"
#include "common/Logger.h"
#include "engine/application.h"
#include "engine/headless/headless_backend.h"
#include "engine/host/host_paths.h"
#include "engine/host/host_runner.h"
#include "engine/jni/java_bridge.h"

namespace {

std::vector<std::string> toStrings(JNIEnv* env, jobjectArray array) {
    std::vector<std::string> strings;
    const jsize count = array ? env->GetArrayLength(array) : 0;
    for (jsize i = 0; i < count; ++i) {
        auto* item = static_cast<jstring>(env->GetObjectArrayElement(array, i));
        if (!item) continue;
        if (const char* chars = env->GetStringUTFChars(item, nullptr)) {
            strings.emplace_back(chars);
            env->ReleaseStringUTFChars(item, chars);
        }
        env->DeleteLocalRef(item);
    }
    return strings;
}

}  // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    zen::java::keepVm(vm);
    return JNI_VERSION_1_6;
}

extern "C" JNIEXPORT void JNICALL JNI_OnUnload(JavaVM*, void*) {
    zen::java::keepVm(nullptr);
}

// Harness.run(String[] args): the `zorvant` program, always headless, on this thread; its exit status.
extern "C" JNIEXPORT jint JNICALL Java_com_quillmore_game_zorvant_Harness_run(JNIEnv* env, jclass,
                                                                              jobjectArray args) {
    std::vector<std::string> arguments = toStrings(env, args);
    arguments.insert(arguments.begin(), "--headless");
    zen::HostEnvironment environment;
    environment.createApplication = [] { return std::unique_ptr<zen::Application>(new AppShell()); };
    environment.createBackend = [](const zen::HostOptions& options, bool drawOffscreen) {
        auto backend = std::make_unique<zen::HeadlessBackend>(options.chinese);
        if (drawOffscreen) backend->getHeadlessPlatform().enableDrawing();
        return std::unique_ptr<zen::HostBackend>(std::move(backend));
    };
    environment.resourceRoot = zen::resourceRootFromEnvironment(ZORVANT_ASSET_DIR);
    return zen::runHost(arguments, environment);
}

// Harness.setLogEcho(boolean): the game's debug lines on stderr, in any build.
extern "C" JNIEXPORT void JNICALL Java_com_quillmore_game_zorvant_Harness_setLogEcho(JNIEnv*, jclass,
                                                                                     jboolean on) {
    Logger::setEcho(on == JNI_TRUE);
}
