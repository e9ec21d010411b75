// The headless fixture: host set-up and tear-down around each test, and its input and query helpers.
#include "support/engine_harness.h"

#include <unistd.h>

#include <cstdlib>

#include "engine/director.h"
#include "engine/file_locator.h"
#include "engine/host/host_hooks.h"
#include "engine/host/script.h"
#include "engine/key_value_store.h"
#include "engine/object.h"
#include "engine/platform.h"
#include "engine/scene.h"

// Builds a fresh headless host for a test and takes it apart again. Set-up points the shared
// singletons (director, screen view, files, store, hooks) at a clean state, then makes a session
// and an empty script player for it. Taps, swipes and script text become commands appended to that
// player and run by stepping the session until they are done, while single touches and life-cycle
// calls go straight to the session without a frame. The query helpers read the director's state or
// walk a tree handed to them. Tear-down must release the session before the player it points to,
// and the backend last.
void EngineHarness::SetUp() {
    backend = std::make_unique<zen::HeadlessBackend>(chinese);
    zen::setPlatform(&backend->getPlatform());
    zen::Director::shared().reset();
    zen::ScreenView::shared().setFrameSize(frameSize);
    zen::FileLocator::shared().setResourceRoot(ZORVANT_ASSET_DIR);
    storeFile.clear();
    if (persistentStore) {
        char pattern[] = "/tmp/zorvant-harness-XXXXXX";
        // mkstemp fills in the Xs in place and creates the file, which proves the name was unused.
        // The file is removed again so that the store starts with none.
        const int fd = mkstemp(pattern);
        ASSERT_GE(fd, 0);
        close(fd);
        unlink(pattern);
        storeFile = pattern;
    }
    zen::KeyValueStore::shared().open(storeFile);
    zen::HostOptions options;
    options.headless = true;
    options.chinese = chinese;
    options.windowPixels = frameSize;
    options.memoryMegabytes = memoryMegabytes;
    zen::HostHooks::shared().reset();
    zen::HostHooks::shared().setOptions(options);
    hostSession = std::make_unique<zen::HostSession>(*backend);
    player = std::make_unique<zen::ScriptPlayer>(std::vector<zen::ScriptCommand>());
    hostSession->setScript(player.get());
}

void EngineHarness::TearDown() {
    zen::Director::shared().reset();
    hostSession.reset();
    player.reset();
    if (backend) backend->getHeadlessPlatform().getAudio().end();
    zen::KeyValueStore::shared().close();
    if (!storeFile.empty()) {
        // The suffixes are those of SQLite's side files; unlink merely fails for names that do not
        // exist. This has to follow the close above.
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) unlink((storeFile + suffix).c_str());
    }
    zen::HostHooks::shared().reset();
    // Objects still waiting in the pool are released while the platform is set, ahead of the
    // backend's end.
    zen::AutoreleasePool::shared().drain();
    zen::setPlatform(nullptr);
    backend.reset();
}

void EngineHarness::attachApplication(zen::Application* app) {
    hostSession->attachApplication(app);
}

void EngineHarness::runFrames(int count) {
    for (int i = 0; i < count; ++i) hostSession->step();
}

void EngineHarness::runSeconds(float seconds) {
    runFrames(static_cast<int>(zen::framesForSeconds(seconds)));
}

void EngineHarness::play(const std::vector<zen::ScriptCommand>& commands) {
    player->append(commands);
    // A guard against a script that never ends (e.g. "@N" far ahead): a minute of virtual time.
    for (int guard = 0; guard < 3000 && !player->isFinished(hostSession->getFrame()); ++guard)
        hostSession->step();
    // The loop also ends at its limit of 3000 steps, 60 s at 0.02 s a frame, so finishing has to
    // be checked again.
    EXPECT_TRUE(player->isFinished(hostSession->getFrame())) << "script did not finish";
}

void EngineHarness::tap(float x, float y) {
    zen::ScriptCommand command;
    command.kind = zen::ScriptCommand::Kind::TAP;
    command.point = zen::Vec2(x, y);
    play({command});
}

void EngineHarness::swipe(float x1, float y1, float x2, float y2, float seconds) {
    zen::ScriptCommand command;
    command.kind = zen::ScriptCommand::Kind::SWIPE;
    command.point = zen::Vec2(x1, y1);
    command.endPoint = zen::Vec2(x2, y2);
    command.seconds = seconds;
    play({command});
}

void EngineHarness::down(int id, float x, float y) {
    hostSession->touch(zen::TouchPhase::BEGAN, id, zen::Vec2(x, y));
}
void EngineHarness::move(int id, float x, float y) {
    hostSession->touch(zen::TouchPhase::MOVED, id, zen::Vec2(x, y));
}
void EngineHarness::up(int id, float x, float y) {
    hostSession->touch(zen::TouchPhase::ENDED, id, zen::Vec2(x, y));
}
void EngineHarness::cancel(int id, float x, float y) {
    hostSession->touch(zen::TouchPhase::CANCELLED, id, zen::Vec2(x, y));
}
void EngineHarness::back() {
    hostSession->backKey();
}
void EngineHarness::background() {
    hostSession->enterBackground();
}
void EngineHarness::foreground() {
    hostSession->enterForeground();
}

void EngineHarness::runScript(const std::string& text) {
    std::vector<zen::ScriptCommand> commands;
    std::string error;
    // A failed assertion returns only from this function; the test body goes on, marked as failed.
    ASSERT_TRUE(zen::parseScript(text, commands, error)) << error;
    play(commands);
}

Json::Value EngineHarness::dump() const {
    return zen::Director::shared().dump();
}

const std::vector<std::string>& EngineHarness::missingAssets() const {
    return zen::reportedMissingAssets();
}

zen::Scene* EngineHarness::runningScene() const {
    return zen::Director::shared().getRunningScene();
}

zen::Node* EngineHarness::nodeByTagPath(std::initializer_list<int> tags) const {
    zen::Node* node = runningScene();
    for (int tag : tags) {
        // Covers a missing running scene as well as a tag not found in the step before; a miss on
        // the last tag returns the null below.
        if (!node) return nullptr;
        node = node->getChildByTag(tag);
    }
    return node;
}

void EngineHarness::collect(zen::Node* node, const std::function<void(zen::Node*)>& visit) {
    if (!node) return;
    visit(node);
    for (zen::Node* child : node->getChildren()) collect(child, visit);
}

std::vector<Json::Value> EngineHarness::findInDump(const Json::Value& node, const std::string& type) {
    std::vector<Json::Value> found;
    if (!node.isObject()) return found;
    if (node["type"].asString() == type) found.push_back(node);
    // A node without children gives a null value here, which loops zero times. The inside of a
    // match is searched too, so nested nodes of the same type follow their parent in the result.
    for (const Json::Value& child : node["children"]) {
        std::vector<Json::Value> more = findInDump(child, type);
        found.insert(found.end(), more.begin(), more.end());
    }
    return found;
}
