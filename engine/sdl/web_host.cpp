// Web host: frames from requestAnimationFrame, never a blocking loop, so a slow frame cannot freeze the
// tab; the store's folder lives in IDBFS.
#include "engine/sdl/web_host.h"

#include <SDL2/SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <json/writer.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "engine/director.h"
#include "engine/file_locator.h"
#include "engine/host/frame_pacer.h"
#include "engine/host/host_options.h"
#include "engine/host/host_session.h"
#include "engine/host/inbetween.h"
#include "engine/host_bridge.h"
#include "engine/key_value_store.h"
#include "engine/platform.h"
#include "engine/render/software_renderer.h"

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
void zen_web_frame_shown(double time, double frame);
void zen_web_put_pixels(const uint32_t* pixels, int width, int height, const int* rects, int count);
}

namespace zen::sdl {

namespace {

// A window's steps draw nothing: the page draws once a display frame, between the last two steps.
class PagePlatform : public Platform {
  public:
    explicit PagePlatform(Platform& platform) : inner(platform) {}
    bool isLanguageChinese() override { return inner.isLanguageChinese(); }
    TimeOfDay timeOfDay() override { return inner.timeOfDay(); }
    void showMessageBox(const std::string& title, const std::string& text) override {
        inner.showMessageBox(title, text);
    }
    TextLayout layoutText(const std::string& fontPath, float fontSize, const std::string& text,
                          float wrapWidth) override {
        return inner.layoutText(fontPath, fontSize, text, wrapWidth);
    }
    Renderer* renderer() override { return drawing ? inner.renderer() : nullptr; }
    AudioPlayer* audio() override { return inner.audio(); }
    /// The window's renderer, for the page's own draw (renderer() gives it meanwhile).
    Renderer* beginDraw() {
        drawing = true;
        return inner.renderer();
    }
    void endDraw() { drawing = false; }

  private:
    Platform& inner;
    bool drawing = false;
};

// The page paces the frames: the backend's own wait (a sleep) must never run here.
class PagePacedBackend : public HostBackend {
  public:
    PagePacedBackend(std::unique_ptr<HostBackend> backend, bool window)
        : inner(std::move(backend)), page(inner->getPlatform()), drawsItself(window) {}
    Platform& getPlatform() override { return drawsItself ? page : inner->getPlatform(); }
    void waitNextFrame(float) override {}
    void pollEvents(InputSink& sink) override { inner->pollEvents(sink); }
    void frameDone(float interval) override { inner->frameDone(interval); }
    bool saveScreenshot(const std::string& path) override { return inner->saveScreenshot(path); }
    /// The window's picture, `between` of the way from the step before the last to the last.
    void drawBetween(Inbetween& inbetween, float between) {
        if (Renderer* renderer = page.beginDraw()) inbetween.draw(*renderer, between);
        page.endDraw();
    }

  private:
    std::unique_ptr<HostBackend> inner;
    PagePlatform page;
    bool drawsItself;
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
    PagePacedBackend* window = nullptr;  // a window run's backend (owned by the run)
    FramePacer pacer{20, kMostFramesPerCallback};
    Inbetween inbetween;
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

// While the page holds the frames (zen_web_hold_frames), display frames run no step and draw nothing.
bool framesHeld = false;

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

// The canvas is given only what changed: each changed rectangle goes from the frame (0xAARRGGBB) into
// the canvas's own copy (its bytes R, G, B, 255) and is put there alone. Through SDL the page would
// draw every node again each frame (WebGL) or copy, turn and put the whole frame (its framebuffer).
struct CanvasCopy {
    std::vector<uint32_t> pixels;
    std::vector<int> rects;  // x, y, width, height
    Raster frame;            // the frame last shown, for the tests
};
CanvasCopy canvasCopy;

bool putOnCanvas(const Raster& frame, const std::vector<PixelRect>& changed) {
    CanvasCopy& copy = canvasCopy;
    const size_t size = static_cast<size_t>(frame.width) * frame.height;
    if (copy.pixels.size() != size) copy.pixels.assign(size, 0xff000000u);
    copy.rects.clear();
    for (const PixelRect& rect : changed) {
        const int left = std::max(rect.x, 0), top = std::max(rect.y, 0);
        const int right = std::min(rect.x + rect.w, frame.width),
                  bottom = std::min(rect.y + rect.h, frame.height);
        if (left >= right || top >= bottom) continue;
        for (int y = top; y < bottom; ++y) {
            const uint32_t* from = frame.pixels + static_cast<size_t>(y) * frame.stride;
            uint32_t* to = copy.pixels.data() + static_cast<size_t>(y) * frame.width;
            for (int x = left; x < right; ++x) {
                const uint32_t pixel = from[x];
                to[x] = 0xff000000u | (pixel & 0x0000ff00u) | (pixel >> 16 & 0xffu) | (pixel & 0xffu) << 16;
            }
        }
        copy.rects.insert(copy.rects.end(), {left, top, right - left, bottom - top});
    }
    copy.frame = frame;
    zen_web_put_pixels(copy.pixels.data(), frame.width, frame.height, copy.rects.data(),
                       static_cast<int>(copy.rects.size() / 4));
    return true;
}

void end(WebRun& web) {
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

// One display frame (`time`: the browser's time of the frame, the same for every callback of it).
EM_BOOL frame(double time, void* data) {
    WebRun& web = *static_cast<WebRun*>(data);
    HostRun& run = *web.run;
    if (!run.isRunning()) {
        end(web);
        return EM_FALSE;
    }
    if (framesHeld) {
        web.pacer.restart();
        return EM_TRUE;
    }
    if (run.getOptions().headless) {
        const double started = emscripten_get_now();
        double now = started;
        do {
            run.step();
            ++web.headlessSteps;
            now = emscripten_get_now();
        } while (run.isRunning() && now - started < kHeadlessSliceMs);
        web.headlessMs += now - started;
        return EM_TRUE;
    }
    // The menu plays while the rest of the files come; a touch (which may open any other screen)
    // waits for them with the frame it was made on, under the loading indicator.
    if (zen_web_files_pending(0) && pressWaiting() && zen_web_files_pending(1)) {
        web.pacer.restart();
        return EM_TRUE;
    }
    // The game steps every 0.02 s whatever the display's rate; the picture of each display frame lies
    // between the last two steps, so that motion is even on a 60 Hz display too.
    Director& director = Director::shared();
    web.pacer.setStep(director.getAnimationInterval() * 1000.0);
    const FramePacer::Frame due = web.pacer.frameAt(time);
    for (int step = 0; step < due.steps && run.isRunning(); ++step) {
        run.step();
        web.inbetween.keepPoses();
    }
    // (a stopped director runs no frames: the window shows the last one, drawn again when uncovered)
    if (!run.isRunning() || !director.isAnimating()) return EM_TRUE;
    web.window->drawBetween(web.inbetween, due.between);
    if (const HostSession* session = run.getSession())
        zen_web_frame_shown(time, static_cast<double>(session->getFrame()) - 1 + due.between);
    return EM_TRUE;
}

}  // namespace

void startWebHost(const std::vector<std::string>& args, const HostEnvironment& environment) {
    zen_web_link_sdl_helpers();
    SoftwareRenderer::setWindowPresenter(putOnCanvas);
    current = new WebRun();
    current->args = args;
    current->environment = environment;
    const auto makeBackend = environment.createBackend;
    current->environment.createBackend = [makeBackend](const HostOptions& options, bool drawOffscreen) {
        std::unique_ptr<HostBackend> backend = makeBackend(options, drawOffscreen);
        if (!backend) return backend;
        auto paced = std::make_unique<PagePacedBackend>(std::move(backend), !options.headless);
        if (!options.headless) current->window = paced.get();
        return std::unique_ptr<HostBackend>(std::move(paced));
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

// The page holds the frames while the first screen's files come (its first frame must not be drawn
// without them) and lets them go when they are here.
extern "C" EMSCRIPTEN_KEEPALIVE void zen_web_hold_frames(int held) {
    zen::sdl::framesHeld = held != 0;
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
    // The host part's calls made while the run starts (a `--start` scene loads the launch's files,
    // hiding the loading indicator, before the first frame) are shown once it has started.
    static std::vector<std::string> startCalls;
    zen::HostBridge::shared().setCallObserver(
        [](const std::string& method) { startCalls.push_back(method); });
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
        for (const std::string& method : startCalls) zen_web_host_call(method.c_str());
    } else {
        zen::HostBridge::shared().setCallObserver(nullptr);
    }
    startCalls.clear();
    emscripten_request_animation_frame_loop(frame, &web);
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

// ... and the frame the canvas shows: its pixels (0xAARRGGBB), row stride, width and height.
extern "C" EMSCRIPTEN_KEEPALIVE const int* zen_web_shown_frame() {
    static int raster[4];
    const zen::sdl::Raster& frame = zen::sdl::canvasCopy.frame;
    raster[0] = static_cast<int>(reinterpret_cast<uintptr_t>(frame.pixels));
    raster[1] = frame.stride;
    raster[2] = frame.width;
    raster[3] = frame.height;
    return raster;
}

// ... and the milliseconds a headless run's frames took, per frame (after its end too).
extern "C" EMSCRIPTEN_KEEPALIVE double zen_web_headless_ms_per_frame() {
    using namespace zen::sdl;
    return current && current->headlessSteps > 0 ? current->headlessMs / current->headlessSteps : 0;
}
