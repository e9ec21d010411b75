// The platform bridge over the engine's host-part registry, and the exported reward callback.
#include "AdviewHelperX.h"

#include "common/Logger.h"
#include "engine/host_bridge.h"

#ifdef ZORVANT_HAVE_JNI
#include <jni.h>
#endif

namespace {

AdviewHelperX::RmbBuyOkHook rmbBuyOkHook = nullptr;

}  // namespace

const char* const AdviewHelperX::kHostClassName = "com/quillmore/game/zorvant/AdviewHelper";

AdviewHelperX* AdviewHelperX::sharedHelper() {
    static AdviewHelperX* const helper = new AdviewHelperX();
    return helper;
}

int AdviewHelperX::callStatic(const char* method, const char* signature) {
    zen::StaticMethodInfo info;
    if (!zen::HostBridge::shared().getStaticMethodInfo(info, kHostClassName, method, signature)) return 0;
    int result = info.call();
    info.releaseLocalRef();
    return result;
}

int AdviewHelperX::getSysTime() {
    return callStatic("getSystemTime", "()I");
}
int AdviewHelperX::getMemTotal() {
    return callStatic("getMemory", "()I");
}
void AdviewHelperX::showAd() {
    callStatic("show", "()V");
}
void AdviewHelperX::hideAd() {
    callStatic("hide", "()V");
}
void AdviewHelperX::setAdTopRight() {
    callStatic("setTopRight", "()V");
}
void AdviewHelperX::setAdTopCenter() {
    callStatic("setTopCenter", "()V");
}
void AdviewHelperX::showInterstitial() {
    callStatic("showInterstitial", "()V");
}
void AdviewHelperX::hideInterstitial() {
    callStatic("hideInterstitial", "()V");
}
void AdviewHelperX::hideWaiting() {
    callStatic("hideLoading", "()V");
}
void AdviewHelperX::openStore() {
    callStatic("openStore", "()V");
}

void AdviewHelperX::setRmbBuyOkHook(RmbBuyOkHook hook) {
    rmbBuyOkHook = hook;
}

void AdviewHelperX::notifyAddScore() {
    if (!shopView) return;
    ShopView* view = shopView;
    shopView = nullptr;
    if (rmbBuyOkHook) rmbBuyOkHook(view);
}

// The host part binds to this name, so it keeps the JNI form even where no JVM is linked.
#ifdef ZORVANT_HAVE_JNI
extern "C" JNIEXPORT void JNICALL Java_com_quillmore_game_zorvant_AdviewHelper_awards(JNIEnv*, jclass) {
#else
extern "C" __attribute__((visibility("default"))) void Java_com_quillmore_game_zorvant_AdviewHelper_awards(
    void*, void*) {
#endif
    Logger::logd("native awards");
    AdviewHelperX::sharedHelper()->notifyAddScore();
}
