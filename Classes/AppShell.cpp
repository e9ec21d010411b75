// The application class: start-up and the background/foreground lifecycle.
#include "AppShell.h"

#include <json/value.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "AdviewHelperX.h"
#include "BaseLayer.h"
#include "HostPartStandIn.h"
#include "SceneDirectory.h"
#include "TextureManager.h"
#include "autoplay/AutoPlay.h"
#include "autoplay/Campaign.h"
#include "common/Singleton.h"
#include "common/SoundUtils.h"
#include "engine/audio_player.h"
#include "engine/director.h"
#include "engine/file_locator.h"
#include "engine/host/host_hooks.h"
#include "engine/host_bridge.h"
#include "engine/platform.h"
#include "view/GameSelector.h"
#include "view/HintDiag.h"
#include "view/LauchView.h"
#include "view/Waiting.h"
#include "view/data/GameInfo.h"
#include "view/data/Lang.h"
#include "view/game/BaseGame.h"

namespace {

constexpr float kDesignWidth = 480;
constexpr float kDesignHeight = 320;
// Devices reporting more memory than this (the host part's unit) get the "hd" pictures.
constexpr int kHdMemoryThreshold = 310;

std::unique_ptr<HostPartStandIn>& standIn() {
    static std::unique_ptr<HostPartStandIn> part;
    return part;
}

// The desktop and headless hosts have no Java part: the stand-in answers the bridge, reports the
// --memory value, follows the `systime` script command and shows what the game asked of it in every
// dump. Where a Java VM has loaded the game, its own host part answers and no stand-in is made.
void installHostPart() {
    std::unique_ptr<HostPartStandIn>& part = standIn();
    part.reset();
    if (zen::HostBridge::shared().hasRemote()) return;
    part.reset(new HostPartStandIn());
    part->install();
    const int memory = zen::HostHooks::shared().getOptions().memoryMegabytes;
    if (memory > 0) part->setMemory(memory);
    zen::HostHooks::shared().setCommandHandler("systime", [](const std::vector<std::string>& arguments) {
        if (!arguments.empty() && standIn())
            standIn()->setSystemTimeOverride(std::atoi(arguments[0].c_str()));
    });
}

// Every dump shows which art the launch picked, and the stand-in's state where there is one.
void decorateDump(Json::Value& dump) {
    Json::Value art(Json::objectValue);
    art["directory"] = zen::FileLocator::shared().getSearchDirectory();
    art["scale"] = zen::Director::shared().getContentScaleFactor();
    dump["art"] = art;
    if (standIn()) dump["host"] = standIn()->toJson();
}

}  // namespace

HostPartStandIn* AppShell::hostPart() {
    return standIn().get();
}

AppShell::~AppShell() {
    zen::audioPlayer().end();
}

void AppShell::connectParts() {
    GameInfo::setHostClock([] { return AdviewHelperX::sharedHelper()->getSysTime(); });
    BaseGame::setSelectorScene(&GameSelector::createScene);
}

bool AppShell::onLaunch() {
    connectParts();
    installHostPart();
    zen::Director::shared().setDumpDecorator(decorateDump);
    zen::Director& director = zen::Director::shared();
    zen::ScreenView& view = zen::ScreenView::shared();
    view.setDesignResolution(zen::Size(kDesignWidth, kDesignHeight));
    director.setAnimationInterval(1.0f / 50);

    const zen::ART_CHOICE art = zen::HostHooks::shared().getOptions().art;
    bool hd = art == zen::ART_CHOICE::HD;
    if (art == zen::ART_CHOICE::AUTOMATIC && view.getFrameSize().height > kDesignHeight)
        hd = AdviewHelperX::sharedHelper()->getMemTotal() > kHdMemoryThreshold;
    zen::FileLocator::shared().setSearchDirectory(hd ? "hd" : "");
    director.setContentScaleFactor(hd ? 640.0f / 320.0f : 1.0f);

    Lang::initLang(zen::platform()->isLanguageChinese());

    // The host's --seed replaces this seed after the launch, so such runs repeat exactly.
    srand48(static_cast<long>(zen::platform()->timeOfDay().seconds));

    director.runWithScene(LauchView::createScene());
    AdviewHelperX::sharedHelper()->hideAd();
    zen::HostHooks::shared().setStartHandler(&AppShell::startAt);
    // `--autoplay` hands the touches of the game on screen to its bot.
    AutoPlay::install();
    // `--autoplay --campaign` plays the whole progression instead.
    Campaign::install();
    return true;
}

void AppShell::onEnterBackground() {
    // A game pauses as its pause button does, except under its teaching hint, which waits for a touch.
    if (auto* game = dynamic_cast<BaseGame*>(TextureManager::shared()->getCurLayer()))
        if (!HintDiag::sharedDiag()->isShow()) game->onBtnPause(nullptr);
    zen::Director::shared().stopAnimation();
    zen::audioPlayer().pauseBackgroundMusic();
}

void AppShell::onEnterForeground() {
    if (TextureManager::shared()->getCurLayer()) Waiting::sharedDiag()->hide();
    zen::Director::shared().startAnimation();
    // Goes through the sound singleton so that a game's pause dialog keeps the music paused.
    Singleton<SoundUtils>::instance()->resumeMusic();
    AdviewHelperX::sharedHelper()->hideWaiting();
}

bool AppShell::startAt(const std::string& name) {
    if (!SceneDirectory::has(name)) {
        std::string known;
        for (const std::string& each : SceneDirectory::names()) known += " " + each;
        std::fprintf(stderr, "unknown scene \"%s\"; known scenes:%s\n", name.c_str(), known.c_str());
        return false;
    }
    LauchView::loadAll();
    zen::Scene* scene = SceneDirectory::create(name);
    if (!scene) return false;
    zen::Director::shared().replaceScene(scene);
    return true;
}
