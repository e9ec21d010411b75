// Web host: frames from requestAnimationFrame (emscripten_set_main_loop), never a blocking loop, so a
// slow frame cannot freeze the tab; the store's folder lives in IDBFS.
#include "engine/sdl/web_host.h"

#include <SDL2/SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <json/writer.h>

#include <cstdio>
#include <memory>

#include "engine/director.h"
#include "engine/host/host_options.h"
#include "engine/file_locator.h"
#include "engine/host/host_session.h"
#include "engine/host_bridge.h"
#include "engine/key_value_store.h"

// In web_host.js.
extern "C" {
void zen_web_link_sdl_helpers();
void zen_web_mount_and_load(const char* folder);
void zen_web_sync_saves();
void zen_web_report_exit(int status);
void zen_web_page_size(int* width, int* height);
void zen_web_host_call(const char* method);
int zen_web_on_its_way(const char* name);
int zen_web_files_pending(int touched);
}

namespace zen::sdl {

namespace {

// The page paces the frames: the backend's own wait (a sleep) must never run here.
class PagePacedBackend : public HostBackend {
  public:
    explicit PagePacedBackend(std::unique_ptr<HostBackend> backend) : inner(std::move(backend)) {}
    Platform& getPlatform() override { return inner->getPlatform(); }
    void waitNextFrame(float) override {}
    void pollEvents(InputSink& sink) override { inner->pollEvents(sink); }
    void frameDone(float interval) override { inner->frameDone(interval); }
    bool saveScreenshot(const std::string& path) override { return inner->saveScreenshot(path); }

  private:
    std::unique_ptr<HostBackend> inner;
};

// A headless run in the page gets this much of each browser frame, then gives the tab back.
constexpr double kHeadlessSliceMs = 12;
// A window run catches up at most this many frames in one browser frame; after a longer stall (a
// hidden tab) it starts afresh.
constexpr int kMostFramesPerCallback = 3;

struct WebRun {
    std::vector<std::string> args;
    HostEnvironment environment;
    std::unique_ptr<HostRun> run;
    double nextDueMs = 0;
    // A headless run's frames and the time they took, without the page's own time between slices.
    double headlessSteps = 0, headlessMs = 0;
};

WebRun* current = nullptr;

// A link to the page is no command line: a build for the tests alone takes the headless options.
#ifdef ZORVANT_WEB_TEST_OPTIONS
constexpr bool kTestOptions = true;
#else
constexpr bool kTestOptions = false;
#endif

// The browser's storage failed before the store was open (1: it cannot be read): said once it is.
int storageFailedEarly = 0;

// What the menu's notice names when the browser keeps nothing.
void reportStorageFault(int what) {
    KeyValueStore::shared().reportOutsideFault(
        what == 1 ? "the browser's storage cannot be opened" : "the browser's storage refused to keep a save",
        false);
}

// The canvas follows the page (a phone turned, a window resized): the window gets the new size in
// device pixels, so the frame stays sharp and the design screen stays stretched over all of it. SDL
// itself sets the canvas to its CSS size first (at the window's creation and on every resize).
EM_BOOL onResize(int, const EmscriptenUiEvent*, void*) {
    SDL_Window* window = SDL_GetWindowFromID(1);
    if (!window) return EM_FALSE;
    int width = 0, height = 0;
    zen_web_page_size(&width, &height);
    if (width > 0 && height > 0) SDL_SetWindowSize(window, width, height);
    return EM_FALSE;
}

void end(WebRun& web) {
    emscripten_cancel_main_loop();
    const int status = web.run->finish();
    zen_web_sync_saves();
    zen_web_report_exit(status);
}

// A touch or click waiting in SDL's queue, not yet seen by the game.
bool pressWaiting() {
    SDL_PumpEvents();
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FINGERDOWN, SDL_FINGERDOWN) > 0 ||
           SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONDOWN) > 0;
}

void frame(void* data) {
    WebRun& web = *static_cast<WebRun*>(data);
    HostRun& run = *web.run;
    if (!run.isRunning()) return end(web);
    const double started = emscripten_get_now();
    if (run.getOptions().headless) {
        double now = started;
        do {
            run.step();
            ++web.headlessSteps;
            now = emscripten_get_now();
        } while (run.isRunning() && now - started < kHeadlessSliceMs);
        web.headlessMs += now - started;
        return;
    }
    // The menu plays while the rest of the files come; a touch (which may open any other screen)
    // waits for them with the frame it was made on, under the loading indicator.
    if (zen_web_files_pending(0) && pressWaiting() && zen_web_files_pending(1)) {
        web.nextDueMs = 0;
        return;
    }
    const double intervalMs = Director::shared().getAnimationInterval() * 1000.0;
    if (web.nextDueMs == 0) web.nextDueMs = started;
    for (int frames = 0; frames < kMostFramesPerCallback && started >= web.nextDueMs && run.isRunning();
         ++frames) {
        run.step();
        web.nextDueMs += intervalMs;
    }
    if (web.nextDueMs < started) web.nextDueMs = started + intervalMs;
}

}  // namespace

void startWebHost(const std::vector<std::string>& args, const HostEnvironment& environment) {
    zen_web_link_sdl_helpers();
    current = new WebRun{args, environment, nullptr, 0};
    const auto makeBackend = environment.createBackend;
    current->environment.createBackend = [makeBackend](const HostOptions& options, bool drawOffscreen) {
        std::unique_ptr<HostBackend> backend = makeBackend(options, drawOffscreen);
        if (!backend) return backend;
        return std::unique_ptr<HostBackend>(new PagePacedBackend(std::move(backend)));
    };
    // The store's usual folder (made by defaultSaveFile) is kept in IndexedDB.
    const std::string saveFile = environment.defaultSaveFile ? environment.defaultSaveFile() : "";
    const size_t slash = saveFile.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : saveFile.substr(0, slash);
    std::string error;
    if (!checkPageOptions(args, kTestOptions, folder, error)) {
        std::fprintf(stderr, "zorvant: %s\n", error.c_str());
        zen_web_report_exit(2);
        return;
    }
    zen_web_mount_and_load(folder.c_str());
}

}  // namespace zen::sdl

// The page's storage failed (1: it cannot be read, 2: a write failed).
extern "C" EMSCRIPTEN_KEEPALIVE void zen_web_storage_failed(int what) {
    using namespace zen::sdl;
    if (!current || !current->run)
        storageFailedEarly = what;
    else
        reportStorageFault(what);
}

// The saves are loaded; `heldElsewhere` when another tab keeps them.
extern "C" EMSCRIPTEN_KEEPALIVE void zen_web_begin(int heldElsewhere) {
    using namespace zen::sdl;
    WebRun& web = *current;
    // The files the page brings in the background are on their way, not missing.
    zen::FileLocator::shared().setArrivalCheck(
        [](const std::string& name) { return zen_web_on_its_way(name.c_str()) != 0; });
    web.run = std::make_unique<zen::HostRun>(web.environment);
    // Every completed save goes to the browser's storage at once.
    zen::KeyValueStore::shared().setCommitObserver([] { zen_web_sync_saves(); });
    if (!web.run->start(web.args)) {
        const int status = web.run->finish();
        zen_web_report_exit(status);
        return;
    }
    if (heldElsewhere)
        zen::KeyValueStore::shared().reportOutsideFault("in use by another copy of the game, in another tab",
                                                        true);
    if (storageFailedEarly) reportStorageFault(storageFailedEarly);
    if (!web.run->getOptions().headless) {
        emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onResize);
        onResize(0, nullptr, nullptr);
        // The page shows what the game asks of its host part (the loading indicator, the store page).
        zen::HostBridge::shared().setCallObserver(
            [](const std::string& method) { zen_web_host_call(method.c_str()); });
    }
    emscripten_set_main_loop_arg(frame, &web, 0, 0);
}

// What a test of the page reads: the scene tree as the script command `dump` writes it ...
extern "C" EMSCRIPTEN_KEEPALIVE const char* zen_web_dump() {
    static std::string text;
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    text = Json::writeString(builder, zen::Director::shared().dump());
    return text.c_str();
}

// The browser's Back button: the game's back key (a pause in a game, the exit question elsewhere).
extern "C" EMSCRIPTEN_KEEPALIVE void zen_web_back() {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = SDLK_AC_BACK;
    event.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    SDL_PushEvent(&event);
}

// ... and the frames run so far.
extern "C" EMSCRIPTEN_KEEPALIVE double zen_web_frames() {
    using namespace zen::sdl;
    zen::HostSession* session = current && current->run ? current->run->getSession() : nullptr;
    return session ? static_cast<double>(session->getFrame()) : 0;
}

// ... and the milliseconds a headless run's frames took, per frame (after its end too).
extern "C" EMSCRIPTEN_KEEPALIVE double zen_web_headless_ms_per_frame() {
    using namespace zen::sdl;
    return current && current->headlessSteps > 0 ? current->headlessMs / current->headlessSteps : 0;
}
