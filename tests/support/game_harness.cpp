// The app-level scene fixture: boots AppShell on the headless host with a prepared save record.
#include "support/game_harness.h"

#include <cxxabi.h>
#include <json/reader.h>

#include <cstdlib>
#include <typeinfo>

#include "AppShell.h"
#include "HostPartStandIn.h"
#include "TextureManager.h"
#include "common/Singleton.h"
#include "engine/director.h"
#include "engine/host/host_hooks.h"
#include "engine/key_value_store.h"
#include "engine/sprite_frame.h"
#include "engine/transition.h"
#include "support/record_digest.h"
#include "view/ConfirmDiag.h"
#include "view/data/GameInfo.h"
#include "view/data/Lang.h"
#include "view/data/MagicInfo.h"

namespace records {

RecordEdit gold(int amount) {
    return [amount](GameInfo& info) { info.setCoin(amount); };
}

RecordEdit levelsPassed(int times) {
    return [times](GameInfo& info) {
        for (int i = 0; i < times; ++i) info.passCheckPoint(5, 100 + i);
    };
}

RecordEdit gameLevel(int level) {
    return [level](GameInfo& info) { info.setGameLevel(level); };
}

RecordEdit stageAddedState(int state) {
    return [state](GameInfo& info) { info.setShowAddChristmasHint(state); };
}

RecordEdit reviewTimeDue(bool due) {
    return [due](GameInfo& info) {
        if (!due) info.refreshLastReviewTime();
    };
}

RecordEdit moreTimeDue(bool due) {
    return [due](GameInfo& info) {
        if (!due) info.refreshLastMoreTime();
    };
}

RecordEdit owned(int id, int count) {
    return [id, count](GameInfo& info) {
        MagicInfo* item = MagicInfo::create(id);
        item->count = count;
        info.addMagicInfo(item);
    };
}

RecordEdit won(int game, int score) {
    return [game, score](GameInfo& info) { info.passCheckPoint(game, score); };
}

}  // namespace records

void GameHarness::SetUp() {
    EngineHarness::SetUp();
    AppShell::connectParts();
    // The texts and the store are process-wide: every test starts from a fresh process's state.
    Lang::initEN();
    Singleton<GameInfo>::instance()->reset();
    TextureManager::shared()->setBaseLayer(nullptr);
}

void GameHarness::TearDown() {
    // The shared dialogs outlive the test: none may keep a callback into this test's scenes. They
    // exist once the launch's loading has run (its sheets are then loaded).
    if (zen::FrameCache::shared().isSheetLoaded("game/ui3.plist")) ConfirmDiag::sharedDiag()->hide();
    zen::Director::shared().reset();
    shell.reset();
    Singleton<GameInfo>::instance()->reset();
    EngineHarness::TearDown();
}

void GameHarness::prepareRecord(std::initializer_list<RecordEdit> edits) {
    GameInfo& info = *Singleton<GameInfo>::instance();
    // The store's clock comes from the host part, so the stand-in answers while the record is made.
    HostPartStandIn standIn;
    standIn.install();
    info.reset();
    info.initValues();
    for (const RecordEdit& edit : edits) edit(info);
    info.saveData();
    info.reset();
}

void GameHarness::boot() {
    shell = std::make_unique<AppShell>();
    attachApplication(shell.get());
    ASSERT_TRUE(shell->onLaunch());
    // Runs repeat exactly, as with `--seed`.
    srand48(1);
}

bool GameHarness::startAt(const std::string& name, const RecordEdit& afterLoading) {
    if (!zen::HostHooks::shared().runStartHandler(name)) return false;
    if (afterLoading) afterLoading(store());
    runFrames(1);
    return true;
}

void GameHarness::bootToMenu() {
    boot();
    // The credit takes 0.4 s, the fade via white 1.2 s.
    runSeconds(0.4f);
    settle();
}

void GameHarness::settle(float limitSeconds) {
    for (float t = 0; t < limitSeconds && zen::Director::shared().isInTransition(); t += 0.02f) runFrames(1);
}

namespace {

// The dialog panel's rectangle on screen: its picture centred in the window.
zen::Rect dialogPanel() {
    zen::Size size(340, 220);
    if (zen::SpriteFrame* frame = zen::FrameCache::shared().findFrame("gameui/addup_bg.png"))
        size = frame->getOriginalSize();
    const zen::Size window = zen::Director::shared().getWinSize();
    return zen::Rect(window.width / 2 - size.width / 2, window.height / 2 - size.height / 2, size.width,
                     size.height);
}

}  // namespace

zen::Vec2 GameHarness::confirmButtonPoint() const {
    const zen::Rect panel = dialogPanel();
    return zen::Vec2(panel.midX() - panel.size.width / 6, panel.minY() + 10);
}

zen::Vec2 GameHarness::closeButtonPoint() const {
    const zen::Rect panel = dialogPanel();
    return zen::Vec2(panel.midX() + panel.size.width / 6, panel.minY() + 10);
}

zen::Vec2 GameHarness::cornerCloseButtonPoint() const {
    const zen::Rect panel = dialogPanel();
    return zen::Vec2(panel.maxX() - 10, panel.maxY() - 10);
}

void GameHarness::closeOneButtonDialog() {
    const zen::Vec2 point = cornerCloseButtonPoint();
    tap(point.x, point.y);
    // The slide-out takes 0.15 s; the callback runs when the dialog has gone.
    runSeconds(0.2f);
}

GameInfo& GameHarness::store() {
    return *Singleton<GameInfo>::instance();
}

HostPartStandIn& GameHarness::host() {
    return *AppShell::hostPart();
}

std::string GameHarness::banner() {
    return host().getBanner();
}

bool GameHarness::interstitialShown() {
    return host().isInterstitialShown();
}

bool GameHarness::loadingShown() {
    return host().isLoadingShown();
}

int GameHarness::storeOpens() {
    return host().getStoreOpens();
}

std::string GameHarness::storedData() const {
    return zen::KeyValueStore::shared().getString("data");
}

Json::Value GameHarness::savedRecord() const {
    const std::string data = storedData();
    const int digestLength = zen::KeyValueStore::shared().getInt("l");
    if (digestLength != 40 || static_cast<int>(data.size()) < digestLength) return Json::Value();
    const std::string body = data.substr(0, data.size() - digestLength);
    if (independentRecordDigest(body) != data.substr(body.size())) return Json::Value();
    Json::Value document;
    Json::Reader().parse(Singleton<GameInfo>::instance()->decode64(body), document);
    return document;
}

int GameHarness::savedItemCount(int id) const {
    // The record must outlive the loop over its member.
    const Json::Value record = savedRecord();
    for (const Json::Value& item : record["mis"])
        if (item["id"].asInt() == id) return item["count"].asInt();
    return 0;
}

zen::Scene* GameHarness::currentScene() const {
    zen::Scene* scene = runningScene();
    if (auto* transition = dynamic_cast<zen::TransitionScene*>(scene)) return transition->getIncoming();
    return scene;
}

std::string GameHarness::sceneLayerType() const {
    zen::Scene* scene = currentScene();
    if (!scene || scene->getChildren().empty()) return "";
    zen::Node* layer = scene->getChildren().front();
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(*layer).name(), nullptr, nullptr, &status);
    std::string result = status == 0 && name ? name : typeid(*layer).name();
    std::free(name);
    return result;
}
