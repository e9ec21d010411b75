// The window backend: SDL events become touches, the back key and app life-cycle changes; frames are
// paced by sleeping until the next one is due.
#include "engine/sdl/window_backend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>

#include "engine/director.h"
#include "engine/file_locator.h"
#include "engine/render/sdl_renderer.h"
#include "engine/sdl/mixer_library.h"
#include "engine/sdl/sdl_audio_player.h"
#include "engine/sdl/window_platform.h"

namespace zen::sdl {

namespace {

// The mouse is touch 0; fingers get the lowest free id from here on.
constexpr int MOUSE_TOUCH_ID = 0;

// The window's class for window managers, which the menu entry's StartupWMClass names; an
// environment's own choice stays.
constexpr const char* kWindowClass = "zorvant";
#ifdef __EMSCRIPTEN__
// A page has no window icon: the manifest's icons and the touch icon stand for it.
void setWindowIcon(SDL_Window*) {}
#else
// The window's icon in the assets.
constexpr const char* kIconAsset = "icon.png";

void setWindowIcon(SDL_Window* window) {
    const std::string path = FileLocator::shared().fullPath(kIconAsset);
    SDL_Surface* icon = path.empty() ? nullptr : IMG_Load(path.c_str());
    if (!icon) {
        reportMissingAsset(kIconAsset, path.empty() ? "" : IMG_GetError());
        return;
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}
#endif

class WindowBackend : public HostBackend {
  public:
    ~WindowBackend() override;
    bool open(const HostOptions& options);

    Platform& getPlatform() override { return *platform; }
    void waitNextFrame(float interval) override;
    void pollEvents(InputSink& sink) override;
    void frameDone(float) override {
        if (!audio) return;
        reportFirstFrame();
        // The first frame is on screen: now the icon (SDL_image opens for it) and the audio device.
        setWindowIcon(window);
        if (!mute) loadMixerLibrary();
        audio->openDevice();
        audio = nullptr;
    }
    bool saveScreenshot(const std::string& path) override;

  private:
    /// With ZORVANT_FIRST_FRAME_SINCE=T (a CLOCK_MONOTONIC time in milliseconds, when the process was
    /// started), says on stderr how long after T the first frame was shown (a benchmark reads it).
    static void reportFirstFrame();
    void handleWindowEvent(const SDL_WindowEvent& event, InputSink& sink);
    void setBackground(bool background, InputSink& sink);
    void updateFrameSize();
    void redrawIfStill();
    Vec2 windowToDesign(float x, float y) const;
    Vec2 fingerToDesign(float x, float y) const;
    int fingerId(SDL_FingerID finger, bool add);
    void toggleFullscreen();

    SDL_Window* window = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
    std::unique_ptr<WindowPlatform> platform;
    DeferredAudioPlayer* audio = nullptr;  // until its device opens
    bool mute = false;
    bool videoStarted = false;
    Uint64 nextFrameDue = 0;  // performance-counter ticks
    bool mouseDown = false;
    Vec2 mouseAt;
    std::map<SDL_FingerID, int> fingers;
    std::map<int, Vec2> fingerAt;
    bool inBackground = false;
    // Where the window was before it went full screen, for a window sized by hand (one started full
    // screen returns to its size, centred).
    SDL_Rect windowed{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 640};
    bool sizeByHand = true;
};

WindowBackend::~WindowBackend() {
    if (platform) platform->attach(nullptr, nullptr);
    platform.reset();  // the audio player goes before SDL does
    renderer.reset();
    if (window) SDL_DestroyWindow(window);
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool WindowBackend::open(const HostOptions& options) {
    setenv("SDL_VIDEO_X11_WMCLASS", kWindowClass, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", kWindowClass, 0);
    // The game reads no typed text: X's compose table, thousands of lines parsed as SDL opens its input
    // method (milliseconds of every start), is left empty. A table the environment names stays.
    setenv("XCOMPOSEFILE", "/dev/null", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "window: cannot open a display (%s); try --headless\n", SDL_GetError());
        return false;
    }
    videoStarted = true;
    int width = std::max(1, static_cast<int>(std::lround(options.windowPixels.width)));
    int height = std::max(1, static_cast<int>(std::lround(options.windowPixels.height)));
    windowed.w = width;
    windowed.h = height;
    Uint32 flags = SDL_WINDOW_RESIZABLE | (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window =
        SDL_CreateWindow("Zorvant", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window) {
        std::fprintf(stderr, "window: cannot create the window: %s\n", SDL_GetError());
        return false;
    }
    renderer = SdlRenderer::createForWindow(window);
    if (!renderer) return false;
    mute = options.mute;
    auto deferred = std::make_unique<DeferredAudioPlayer>(options.mute);
    audio = deferred.get();
    platform = std::make_unique<WindowPlatform>(options.chinese, std::move(deferred));
    platform->attach(window, renderer.get());
    updateFrameSize();
    return true;
}

void WindowBackend::reportFirstFrame() {
    const char* since = std::getenv("ZORVANT_FIRST_FRAME_SINCE");
    if (!since) return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const double ms = now.tv_sec * 1e3 + now.tv_nsec / 1e6 - std::atof(since);
    std::fprintf(stderr, "first frame shown %.2f ms after the start\n", ms);
}

void WindowBackend::updateFrameSize() {
    if (!renderer) return;
    ScreenView::shared().setFrameSize(Size(renderer->outputWidth(), renderer->outputHeight()));
}

void WindowBackend::waitNextFrame(float interval) {
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 step = static_cast<Uint64>(interval * frequency);
    Uint64 now = SDL_GetPerformanceCounter();
    if (nextFrameDue == 0) nextFrameDue = now;
    if (now < nextFrameDue) {
        // Sleep through the wait; SDL_Delay's millisecond grain is well inside a 20 ms frame.
        SDL_Delay(static_cast<Uint32>((nextFrameDue - now) * 1000 / frequency));
        now = SDL_GetPerformanceCounter();
    }
    // Keep a steady rhythm, but after a long stall (a modal box, a dragged window) start afresh
    // instead of running a burst of late frames.
    nextFrameDue += step;
    if (nextFrameDue + step < now) nextFrameDue = now + step;
}

Vec2 WindowBackend::windowToDesign(float x, float y) const {
    int windowW = 1, windowH = 1;
    SDL_GetWindowSize(window, &windowW, &windowH);
    Size frame = ScreenView::shared().getFrameSize();
    return ScreenView::shared().pixelsToDesign(Vec2(x * frame.width / windowW, y * frame.height / windowH));
}

Vec2 WindowBackend::fingerToDesign(float x, float y) const {
    Size frame = ScreenView::shared().getFrameSize();
    return ScreenView::shared().pixelsToDesign(Vec2(x * frame.width, y * frame.height));
}

int WindowBackend::fingerId(SDL_FingerID finger, bool add) {
    auto it = fingers.find(finger);
    if (it != fingers.end()) return it->second;
    if (!add) return -1;
    int id = MOUSE_TOUCH_ID + 1;
    while (fingerAt.count(id)) ++id;
    fingers[finger] = id;
    fingerAt[id] = Vec2();
    return id;
}

void WindowBackend::toggleFullscreen() {
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) {
        SDL_SetWindowFullscreen(window, 0);
        if (sizeByHand) {
            SDL_SetWindowSize(window, windowed.w, windowed.h);
            SDL_SetWindowPosition(window, windowed.x, windowed.y);
        }
        return;
    }
    // A window manager frames the window and answers the full-screen request. Where none does (a bare X
    // server, a kiosk) the window would keep its size while SDL takes it for the display's, both ways:
    // there the window covers the display, and later gets its place back, by hand.
    int top = 0, left = 0, bottom = 0, right = 0;
    sizeByHand = SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0 && top == 0 &&
                 left == 0 && bottom == 0 && right == 0;
    if (sizeByHand) {
        SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
        SDL_GetWindowSize(window, &windowed.w, &windowed.h);
        SDL_Rect display;
        if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &display) == 0) {
            SDL_SetWindowPosition(window, display.x, display.y);
            SDL_SetWindowSize(window, display.w, display.h);
        }
    }
    // The frame follows the window's size-change event.
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void WindowBackend::setBackground(bool background, InputSink& sink) {
    if (background == inBackground) return;
    inBackground = background;
    if (background) {
        // Fingers and the button may lift while the window is away: their touches end here.
        if (mouseDown) sink.touch(TouchPhase::CANCELLED, MOUSE_TOUCH_ID, mouseAt);
        for (auto& entry : fingerAt) sink.touch(TouchPhase::CANCELLED, entry.first, entry.second);
        mouseDown = false;
        fingers.clear();
        fingerAt.clear();
        sink.enterBackground();
    } else {
        sink.enterForeground();
    }
}

void WindowBackend::redrawIfStill() {
    // While the director is stopped no frame comes, but an uncovered or resized window needs its picture.
    if (renderer && !Director::shared().isAnimating()) Director::shared().drawScene(*renderer);
}

void WindowBackend::handleWindowEvent(const SDL_WindowEvent& event, InputSink& sink) {
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            updateFrameSize();
            if (renderer) renderer->redrawAll();
            redrawIfStill();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            // The system may have lost what the window showed: the next frame is shown whole.
            if (renderer) renderer->redrawAll();
            redrawIfStill();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            setBackground(true, sink);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (!(SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED)) setBackground(false, sink);
            break;
        default:
            break;
    }
}

void WindowBackend::pollEvents(InputSink& sink) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                sink.quit();
                break;
            case SDL_WINDOWEVENT:
                handleWindowEvent(event.window, sink);
                break;
            case SDL_RENDER_DEVICE_RESET:
                // The drawing device was lost with every picture on it: a new renderer loads them again.
                platform->attach(window, nullptr);
                renderer.reset();  // one renderer per window
                renderer = SdlRenderer::createForWindow(window);
                if (!renderer) {
                    sink.quit();
                    break;
                }
                platform->attach(window, renderer.get());
                updateFrameSize();
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                setBackground(true, sink);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                setBackground(false, sink);
                break;
            case SDL_KEYDOWN:
                if (event.key.repeat) break;
                if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_BACKSPACE ||
                    event.key.keysym.sym == SDLK_AC_BACK)
                    sink.backKey();
                else if (event.key.keysym.sym == SDLK_F11)
                    toggleFullscreen();
                break;
            // Mouse events that SDL makes up from fingers are skipped: the fingers come on their own.
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
                if (mouseDown) break;
                mouseDown = true;
                mouseAt = windowToDesign(event.button.x, event.button.y);
                sink.touch(TouchPhase::BEGAN, MOUSE_TOUCH_ID, mouseAt);
                break;
            case SDL_MOUSEMOTION:
                if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown) break;
                mouseAt = windowToDesign(event.motion.x, event.motion.y);
                sink.touch(TouchPhase::MOVED, MOUSE_TOUCH_ID, mouseAt);
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
                if (!mouseDown) break;
                mouseDown = false;
                mouseAt = windowToDesign(event.button.x, event.button.y);
                sink.touch(TouchPhase::ENDED, MOUSE_TOUCH_ID, mouseAt);
                break;
            case SDL_FINGERDOWN: {
                int id = fingerId(event.tfinger.fingerId, true);
                fingerAt[id] = fingerToDesign(event.tfinger.x, event.tfinger.y);
                sink.touch(TouchPhase::BEGAN, id, fingerAt[id]);
                break;
            }
            case SDL_FINGERMOTION: {
                int id = fingerId(event.tfinger.fingerId, false);
                if (id < 0) break;
                fingerAt[id] = fingerToDesign(event.tfinger.x, event.tfinger.y);
                sink.touch(TouchPhase::MOVED, id, fingerAt[id]);
                break;
            }
            case SDL_FINGERUP: {
                int id = fingerId(event.tfinger.fingerId, false);
                if (id < 0) break;
                sink.touch(TouchPhase::ENDED, id, fingerToDesign(event.tfinger.x, event.tfinger.y));
                fingers.erase(event.tfinger.fingerId);
                fingerAt.erase(id);
                break;
            }
            default:
                break;
        }
    }
}

bool WindowBackend::saveScreenshot(const std::string& path) {
    if (!renderer) return false;
    renderer->captureNextFrame(path);
    Director::shared().drawScene(*renderer);
    return renderer->lastCaptureSucceeded();
}

}  // namespace

std::unique_ptr<HostBackend> createWindowBackend(const HostOptions& options) {
    auto backend = std::make_unique<WindowBackend>();
    if (!backend->open(options)) return nullptr;
    return backend;
}

}  // namespace zen::sdl
