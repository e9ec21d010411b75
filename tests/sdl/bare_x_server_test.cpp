// The window host on a real X server with no window manager (a kiosk), here an Xvfb of the test's
// own: full screen and back must leave the picture on the screen as it was, and the window carries the
// menu entry's class and the generated icon. The picture is read back from the X server, not from the
// renderer.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/file_locator.h"
#include "engine/layer.h"
#include "engine/platform.h"
#include "engine/scene.h"
#include "engine/sdl/window_backend.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZORVANT_LEAK_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZORVANT_LEAK_CHECKER 1
#endif
#endif
#ifdef ZORVANT_LEAK_CHECKER
#include <sanitizer/lsan_interface.h>
#endif

// Last: Xlib's macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// Counts the times the host sent the app to the background (which pauses a game).
class BackgroundSink : public zen::InputSink {
  public:
    void touch(zen::TouchPhase, int, zen::Vec2) override {}
    void backKey() override {}
    void enterBackground() override { ++backgrounds; }
    void enterForeground() override {}
    void quit() override {}
    int backgrounds = 0;
};

std::string findOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::string candidate = dirs.substr(start, end - start) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return "";
}

// The screen as the X server shows it, one 0xRRGGBB value per pixel.
struct Screenshot {
    int width = 0, height = 0;
    std::vector<unsigned long> pixels;
    unsigned long at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    int count(unsigned long colour) const {
        int n = 0;
        for (unsigned long pixel : pixels) n += pixel == colour;
        return n;
    }
};

constexpr unsigned long kBlue = 0x0000ff, kGreen = 0x00ff00;

class BareXServer : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string xvfb = findOnPath("Xvfb");
        if (xvfb.empty())
            GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no bare X server to test on";
        startServer(xvfb);
        ASSERT_FALSE(display.empty()) << "Xvfb did not start";
        setenv("DISPLAY", display.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        // the class is the game's own unless the environment names one
        unsetenv("SDL_VIDEO_X11_WMCLASS");
        zen::FileLocator::shared().setResourceRoot(ZORVANT_ASSET_DIR);
        zen::HostOptions options;
        options.mute = true;
        {
#ifdef ZORVANT_LEAK_CHECKER
            // What the system libraries keep for the life of the process from here (the session bus
            // connection of SDL's X11 driver, the GL driver probed for a renderer) is theirs, not ours.
            __lsan::ScopedDisabler systemLibraries;
#endif
            backend = zen::sdl::createWindowBackend(options);
        }
        ASSERT_NE(backend, nullptr);
        zen::setPlatform(&backend->getPlatform());
        grabber = XOpenDisplay(display.c_str());
        ASSERT_NE(grabber, nullptr);
    }
    void TearDown() override {
        if (grabber) XCloseDisplay(grabber);
        if (backend) {
            zen::Director::shared().reset();
            zen::setPlatform(nullptr);
            backend.reset();
            zen::ScreenView::shared().setFrameSize(zen::Size(960, 640));
        }
        if (server > 0) {
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
        }
        unsetenv("SDL_VIDEODRIVER");
        zen::FileLocator::shared().setResourceRoot(".");
    }

    /// Xvfb on a display it picks free itself, 1280 x 1024, no window manager.
    void startServer(const std::string& program) {
        int channel[2];
        ASSERT_EQ(pipe(channel), 0);
        server = fork();
        ASSERT_GE(server, 0);
        if (server == 0) {
            close(channel[0]);
            const std::string fd = std::to_string(channel[1]);
            execl(program.c_str(), program.c_str(), "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
                  "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(channel[1]);
        std::string number;
        pollfd wait{channel[0], POLLIN, 0};
        char c = 0;
        while (poll(&wait, 1, 10000) > 0 && read(channel[0], &c, 1) == 1 && c != '\n') number += c;
        close(channel[0]);
        if (!number.empty()) display = ":" + number;
    }

    /// Events handled and frames shown for a while, as the host's loop would.
    void run(float seconds) {
        const Uint32 end = SDL_GetTicks() + static_cast<Uint32>(seconds * 1000);
        while (SDL_GetTicks() < end) {
            backend->pollEvents(sink);
            if (zen::Renderer* renderer = backend->getPlatform().renderer())
                zen::Director::shared().drawScene(*renderer);
            backend->frameDone(0.02f);  // as a session ends each frame
            SDL_Delay(20);
        }
    }
    static void pressF11() {
        SDL_Event e{};
        e.key.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_F11;
        SDL_PushEvent(&e);
    }
    Screenshot grab() {
        Screenshot shot;
        XSync(grabber, False);
        const Window root = DefaultRootWindow(grabber);
        XWindowAttributes attributes;
        XGetWindowAttributes(grabber, root, &attributes);
        XImage* image =
            XGetImage(grabber, root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
        if (!image) return shot;
        shot.width = attributes.width;
        shot.height = attributes.height;
        shot.pixels.resize(static_cast<size_t>(shot.width) * shot.height);
        for (int y = 0; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x)
                shot.pixels[static_cast<size_t>(y) * shot.width + x] = XGetPixel(image, x, y) & 0xffffff;
        XDestroyImage(image);
        return shot;
    }

    /// The one top-level window (there is no window manager to reparent it).
    Window gameWindow() {
        Window root = 0, parent = 0, *children = nullptr, found = 0;
        unsigned int count = 0;
        XQueryTree(grabber, DefaultRootWindow(grabber), &root, &parent, &children, &count);
        for (unsigned int i = 0; i < count; ++i) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(grabber, children[i], &attributes) && attributes.map_state == IsViewable)
                found = children[i];
        }
        if (children) XFree(children);
        return found;
    }

    std::string display;
    pid_t server = -1;
    Display* grabber = nullptr;
    std::unique_ptr<zen::HostBackend> backend;
    BackgroundSink sink;
};

TEST_F(BareXServer, FullScreenAndBackLeaveThePictureAsItWas) {
    // Blue on the left half, a green mark in the top-right corner: a zoomed or cropped picture loses
    // the mark or shifts the halves.
    zen::Scene* scene = zen::Scene::create();
    scene->addChild(zen::ColorLayer::create(zen::Color4(0, 0, 255, 255), 240, 320));
    zen::ColorLayer* mark = zen::ColorLayer::create(zen::Color4(0, 255, 0, 255), 40, 40);
    mark->setPosition(440, 280);
    scene->addChild(mark);
    zen::Director::shared().runWithScene(scene);
    run(0.5f);
    const Screenshot before = grab();
    ASSERT_EQ(before.width, 1280);
    // The whole 960 x 640 window is on the screen.
    EXPECT_EQ(before.count(kBlue), 480 * 640);
    EXPECT_EQ(before.count(kGreen), 80 * 80);
    sink.backgrounds = 0;

    pressF11();
    run(0.5f);
    const Screenshot full = grab();
    // Full screen shows the whole picture too, the mark at the screen's top-right corner.
    EXPECT_GT(full.count(kBlue), 480 * 640);
    EXPECT_GT(full.count(kGreen), 80 * 80);
    EXPECT_EQ(full.at(1279, 0), kGreen);

    pressF11();
    run(0.5f);
    const Screenshot after = grab();
    ASSERT_EQ(after.pixels.size(), before.pixels.size());
    int differing = 0;
    for (size_t i = 0; i < before.pixels.size(); ++i) differing += before.pixels[i] != after.pixels[i];
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(zen::ScreenView::shared().getFrameSize(), zen::Size(960, 640));
    // The window never went away: a game on it would not have paused.
    EXPECT_EQ(sink.backgrounds, 0);
}

TEST_F(BareXServer, TheWindowHasTheMenuEntrysClassAndTheGeneratedIcon) {
    run(0.3f);
    const Window window = gameWindow();
    ASSERT_NE(window, 0u);
    // what the menu entry says window managers will see
    std::ifstream entry(std::string(ZORVANT_SOURCE_DIR) + "/app/desktop/com.quillmore.game.zorvant.desktop");
    std::string wanted;
    for (std::string line; std::getline(entry, line);)
        if (line.rfind("StartupWMClass=", 0) == 0) wanted = line.substr(15);
    ASSERT_FALSE(wanted.empty()) << "the menu entry names no StartupWMClass";
    XClassHint hint{};
    ASSERT_NE(XGetClassHint(grabber, window, &hint), 0);
    EXPECT_EQ(std::string(hint.res_class), wanted);
    EXPECT_EQ(std::string(hint.res_name), wanted);
    XFree(hint.res_name);
    XFree(hint.res_class);

    // _NET_WM_ICON: width, height, then one ARGB value a pixel, those of the asset's picture
    SDL_Surface* loaded = IMG_Load((std::string(ZORVANT_ASSET_DIR) + "/icon.png").c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* icon = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(icon, nullptr);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    ASSERT_EQ(XGetWindowProperty(grabber, window, XInternAtom(grabber, "_NET_WM_ICON", False), 0, 1 << 20,
                                 False, XA_CARDINAL, &type, &format, &items, &after, &data),
              Success);
    ASSERT_NE(data, nullptr) << "the window has no icon";
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    ASSERT_EQ(items, 2u + static_cast<unsigned long>(icon->w * icon->h));
    EXPECT_EQ(values[0], static_cast<unsigned long>(icon->w));
    EXPECT_EQ(values[1], static_cast<unsigned long>(icon->h));
    int differing = 0, opaque = 0;
    for (int y = 0; y < icon->h; ++y)
        for (int x = 0; x < icon->w; ++x) {
            const Uint32 pixel = static_cast<const Uint32*>(icon->pixels)[y * icon->pitch / 4 + x];
            differing += (values[2 + y * icon->w + x] & 0xffffffffu) != pixel;
            opaque += (pixel >> 24) == 0xff;
        }
    EXPECT_EQ(differing, 0);
    // a drawing, not an empty square
    EXPECT_GT(opaque, icon->w * icon->h / 2);
    XFree(data);
    SDL_FreeSurface(icon);
}

}  // namespace
