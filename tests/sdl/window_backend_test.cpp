// The window host on SDL's dummy video driver: events pushed into SDL's queue reach the input sink as
// touches, back keys and life-cycle changes; screenshots read the window's frame.
#include "engine/sdl/window_backend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/file_locator.h"
#include "engine/layer.h"
#include "engine/platform.h"
#include "engine/scene.h"
#include "sdl/scratch_path.h"

namespace {

// Everything the backend delivered, one line per call.
class RecordingSink : public zen::InputSink {
  public:
    // Turns the call into one text line, such as "moved 0 250 170", so a test can compare a whole
    // run of events, order included, with a single list.
    void touch(zen::TouchPhase phase, int id, zen::Vec2 p) override {
        // Indexed by the numeric value of the phase, so the order of these words must follow the
        // order of the enumerators in TouchPhase.
        static const char* const names[] = {"began", "moved", "ended", "cancelled"};
        char line[96];
        // Positions are rounded to whole design points, which keeps the expected strings exact in
        // spite of float scaling.
        std::snprintf(line, sizeof line, "%s %d %.0f %.0f", names[static_cast<int>(phase)], id, p.x, p.y);
        calls.push_back(line);
    }
    void backKey() override { calls.push_back("back"); }
    void enterBackground() override { calls.push_back("background"); }
    void enterForeground() override { calls.push_back("foreground"); }
    void quit() override { calls.push_back("quit"); }
    std::vector<std::string> calls;
};

// Gives each test a fresh muted backend on the dummy video driver. Tests queue SDL events with
// push() and read what came out with poll().
class WindowHost : public ::testing::Test {
  protected:
    void SetUp() override {
        // SDL reads the driver name when its video part starts, so this has to come before the
        // backend is created.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        zen::HostOptions options;
        options.mute = true;
        backend = zen::sdl::createWindowBackend(options);
        ASSERT_NE(backend, nullptr);
        // Only a pointer into the backend is registered here; TearDown clears it before the
        // backend is destroyed.
        zen::setPlatform(&backend->getPlatform());
        // Creating a window queues events of its own. Dropping them leaves only what the test
        // pushes for the first poll.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    // Order matters: the director lets go of its scene while the platform is still set, then the
    // platform pointer is cleared, and only then does the backend it points into go. The frame
    // size lives in a shared object that outlasts the fixture, so a test that resized it must not
    // pass its size on.
    void TearDown() override {
        zen::Director::shared().reset();
        zen::setPlatform(nullptr);
        backend.reset();
        zen::ScreenView::shared().setFrameSize(zen::Size(960, 640));
    }

    // SDL copies the event into its queue, so the address of the by-value parameter need not
    // outlive the call.
    static void push(SDL_Event event) { SDL_PushEvent(&event); }
    static SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.button.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event mouseMotion(int x, int y) {
        SDL_Event e{};
        e.motion.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }
    // SDL gives finger positions as fractions of the window, 0 to 1 from the top left, unlike the
    // pixel positions of the mouse.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.tfinger.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event key(SDL_Keycode code, bool repeat = false) {
        SDL_Event e{};
        e.key.type = SDL_KEYDOWN;
        e.key.keysym.sym = code;
        e.key.repeat = repeat;
        return e;
    }
    static SDL_Event window(Uint8 what) {
        SDL_Event e{};
        e.window.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }
    // Handles what is queued and returns only the calls made during this poll, as the sink is new
    // each time.
    std::vector<std::string> poll() {
        RecordingSink sink;
        backend->pollEvents(sink);
        return sink.calls;
    }

    std::unique_ptr<zen::HostBackend> backend;
};

using Calls = std::vector<std::string>;

TEST_F(WindowHost, TheDefaultWindowIsTheFrame) {
    EXPECT_EQ(zen::ScreenView::shared().getFrameSize(), zen::Size(960, 640));
    EXPECT_NE(backend->getPlatform().renderer(), nullptr);
    EXPECT_NE(backend->getPlatform().audio(), nullptr);
    EXPECT_NEAR(static_cast<double>(backend->getPlatform().timeOfDay().seconds), std::time(nullptr), 5);
}

TEST_F(WindowHost, TheMouseIsTouchZeroInDesignPoints) {
    push(mouseMotion(10, 10));  // no button held: nothing
    push(mouseButton(SDL_MOUSEBUTTONDOWN, 480, 320));
    push(mouseMotion(500, 300));
    push(mouseButton(SDL_MOUSEBUTTONDOWN, 0, 0, SDL_BUTTON_RIGHT));  // other buttons are not touches
    push(mouseButton(SDL_MOUSEBUTTONUP, 960, 0));
    push(mouseMotion(20, 20));
    // The 960 x 640 frame has two pixels per design point and y runs upwards: pixel (500, 300)
    // becomes x = 500 / 2 = 250 and y = 320 - 300 / 2 = 170. The motions before the press and
    // after the release leave no line.
    EXPECT_EQ(poll(), (Calls{"began 0 240 160", "moved 0 250 170", "ended 0 480 320"}));
}

// SDL can also report a finger as a mouse, marked by this device id. Without the check one finger
// would arrive twice, as touch 0 and under its own id.
TEST_F(WindowHost, MouseEventsMadeUpFromFingersAreSkipped) {
    SDL_Event down = mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100);
    down.button.which = SDL_TOUCH_MOUSEID;
    push(down);
    EXPECT_EQ(poll(), Calls{});
}

TEST_F(WindowHost, FingersAreTouchesWithTheirOwnIds) {
    push(finger(SDL_FINGERDOWN, 7001, 0.25f, 0.5f));
    push(finger(SDL_FINGERDOWN, 7002, 0.75f, 0.25f));
    push(finger(SDL_FINGERMOTION, 7001, 0.5f, 0.5f));
    push(finger(SDL_FINGERUP, 7001, 0.5f, 0.5f));
    push(finger(SDL_FINGERDOWN, 7003, 0, 1));    // takes the freed id
    push(finger(SDL_FINGERMOTION, 9999, 0, 0));  // never went down: ignored
    // Touch 0 belongs to the mouse, so fingers count from 1. Finger 7001 gets 1 and 7002 gets 2;
    // once 7001 lifts, 7003 takes 1 while 2 is still held. Fraction (0.75, 0.25) becomes x = 0.75
    // * 480 = 360 and y = 320 - 0.25 * 320 = 240.
    EXPECT_EQ(poll(), (Calls{"began 1 120 160", "began 2 360 240", "moved 1 240 160", "ended 1 240 160",
                             "began 1 0 0"}));
}

TEST_F(WindowHost, EscapeBackspaceAndTheBackButtonAreTheBackKey) {
    push(key(SDLK_ESCAPE));
    push(key(SDLK_ESCAPE, true));  // held keys repeat: only the press counts
    push(key(SDLK_BACKSPACE));
    push(key(SDLK_AC_BACK));
    push(key(SDLK_a));
    EXPECT_EQ(poll(), (Calls{"back", "back", "back"}));
}

TEST_F(WindowHost, LosingFocusOrMinimisingIsTheBackgroundOnce) {
    push(mouseButton(SDL_MOUSEBUTTONDOWN, 480, 320));
    push(window(SDL_WINDOWEVENT_FOCUS_LOST));
    push(window(SDL_WINDOWEVENT_MINIMIZED));
    push(window(SDL_WINDOWEVENT_RESTORED));
    push(window(SDL_WINDOWEVENT_FOCUS_GAINED));
    push(mouseButton(SDL_MOUSEBUTTONUP, 480, 320));  // its touch was cancelled already
    // The held touch is cancelled at its last position before the background call. Focus loss and
    // minimising together give one "background", and restoring and regaining focus one
    // "foreground".
    EXPECT_EQ(poll(), (Calls{"began 0 240 160", "cancelled 0 240 160", "background", "foreground"}));
}

TEST_F(WindowHost, ClosingTheWindowEndsTheRun) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    EXPECT_EQ(poll(), Calls{"quit"});
}

TEST_F(WindowHost, AResizedWindowChangesTheFrame) {
    SDL_Window* shown = nullptr;
    // Window ids keep growing within a process, so after earlier tests the window need not have id
    // 1. Unknown ids return null, and the search goes on.
    for (Uint32 id = 1; id < 100 && !shown; ++id) shown = SDL_GetWindowFromID(id);
    ASSERT_NE(shown, nullptr);
    SDL_SetWindowSize(shown, 1000, 500);
    // Lets the backend handle the size event that SDL queued; the calls themselves are of no
    // interest here.
    poll();
    EXPECT_EQ(zen::ScreenView::shared().getFrameSize(), zen::Size(1000, 500));
    push(mouseButton(SDL_MOUSEBUTTONDOWN, 500, 250));
    // The middle of the window is the middle of the design area, (240, 160), even though 1000 x
    // 500 is wider in shape than 480 x 320.
    EXPECT_EQ(poll(), Calls{"began 0 240 160"});
}

TEST_F(WindowHost, F11TogglesFullScreen) {
    SDL_Window* shown = nullptr;
    for (Uint32 id = 1; id < 100 && !shown; ++id) shown = SDL_GetWindowFromID(id);
    ASSERT_NE(shown, nullptr);
    push(key(SDLK_F11));
    EXPECT_EQ(poll(), Calls{});
    // The flag is made of more than one bit, so this is non-zero if any of them is set, and the
    // check after the second press needs all of them clear.
    EXPECT_TRUE(SDL_GetWindowFlags(shown) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    push(key(SDLK_F11));
    poll();
    EXPECT_FALSE(SDL_GetWindowFlags(shown) & SDL_WINDOW_FULLSCREEN_DESKTOP);
}

TEST(WindowSize, TheWindowOptionSetsTheFrame) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    const zen::Size sizes[] = {{480, 320}, {1000, 500}};
    for (const zen::Size& size : sizes) {
        zen::HostOptions options;
        options.mute = true;
        options.windowPixels = size;
        auto backend = zen::sdl::createWindowBackend(options);
        ASSERT_NE(backend, nullptr);
        EXPECT_EQ(zen::ScreenView::shared().getFrameSize(), size);
    }
    zen::ScreenView::shared().setFrameSize(zen::Size(960, 640));
}

// The game reads no typed text: X's compose table is not parsed at start, unless the environment
// names one of its own.
TEST(WindowEnvironment, TheComposeTableIsEmptyUnlessOneIsNamed) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    const char* before = std::getenv("XCOMPOSEFILE");
    // Copied because the setenv calls below may invalidate the pointer getenv returned.
    const std::string kept = before ? before : "";
    // The cast gives both list elements the same type; a bare nullptr beside a string literal
    // would not compile here.
    for (const char* named : {static_cast<const char*>(nullptr), "/home/someone/.XCompose"}) {
        if (named)
            setenv("XCOMPOSEFILE", named, 1);
        else
            unsetenv("XCOMPOSEFILE");
        zen::HostOptions options;
        options.mute = true;
        // The backend is destroyed at the end of this statement, so the value read next is what
        // remains in the environment after it.
        ASSERT_NE(zen::sdl::createWindowBackend(options), nullptr);
        const char* now = std::getenv("XCOMPOSEFILE");
        EXPECT_STREQ(now, named ? named : "/dev/null");
    }
    // An unset variable and an empty one are told apart, so the environment is put back as it was.
    if (before)
        setenv("XCOMPOSEFILE", kept.c_str(), 1);
    else
        unsetenv("XCOMPOSEFILE");
    zen::ScreenView::shared().setFrameSize(zen::Size(960, 640));
}

TEST_F(WindowHost, ALostDrawingDeviceGetsANewRenderer) {
    zen::Scene* scene = zen::Scene::create();
    scene->addChild(zen::ColorLayer::create(zen::Color4(0, 255, 0, 255)));
    zen::Director::shared().runWithScene(scene);
    SDL_Event reset{};
    reset.type = SDL_RENDER_DEVICE_RESET;
    push(reset);
    // The reset is dealt with inside the backend and the sink hears nothing of it.
    EXPECT_EQ(poll(), Calls{});
    ASSERT_NE(backend->getPlatform().renderer(), nullptr);
    EXPECT_EQ(zen::ScreenView::shared().getFrameSize(), zen::Size(960, 640));
    const std::string path = scratchPath("after_reset.png");
    ASSERT_TRUE(backend->saveScreenshot(path));
    SDL_Surface* shot = IMG_Load(path.c_str());
    ASSERT_NE(shot, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    // RGBA32 means the byte order red, green, blue, alpha on any machine, so byte 1 of the first
    // pixel is its green.
    EXPECT_EQ(static_cast<Uint8*>(rgba->pixels)[1], 255);  // green, drawn by the new renderer
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(shot);
}

TEST_F(WindowHost, AScreenshotHoldsTheDrawnFrame) {
    zen::Scene* scene = zen::Scene::create();
    // 240 of the 480 design points wide, so it covers frame pixels 0 to 479: x = 100 below falls
    // inside it and x = 800 outside.
    zen::ColorLayer* half = zen::ColorLayer::create(zen::Color4(0, 0, 255, 255), 240, 320);
    scene->addChild(half);
    zen::Director::shared().runWithScene(scene);
    const std::string path = scratchPath("window_shot.png");
    ASSERT_TRUE(backend->saveScreenshot(path));
    SDL_Surface* shot = IMG_Load(path.c_str());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 960);
    EXPECT_EQ(shot->h, 640);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    // Rows are stepped by pitch, in bytes, because a surface row may be padded beyond 4 bytes per
    // pixel.
    auto at = [&](int x, int y) { return static_cast<Uint8*>(rgba->pixels) + y * rgba->pitch + 4 * x; };
    EXPECT_EQ(at(100, 300)[2], 255);  // left half blue
    EXPECT_EQ(at(800, 300)[2], 0);    // right half black
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(shot);
}

}  // namespace
