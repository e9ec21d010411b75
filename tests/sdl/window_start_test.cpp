// What the window host leaves until its first frame is shown: SDL2_image (for the window's icon) and
// SDL2_mixer (when the audio device opens) are opened then, and what goes wrong with them is said as
// before: a mixer that cannot be loaded leaves the game silent, a missing icon is a missing asset.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "sdl/scratch_path.h"

namespace fs = std::filesystem;

namespace {

struct WindowRun {
    int status = -1;
    std::string said;    // stderr
    std::string loader;  // the dynamic loader's account of the files it opened
};

// `zorvant` in a window on SDL's dummy video driver for two frames, its sound written to nowhere.
WindowRun runWindow(const std::string& options, const std::string& environment) {
    const fs::path dir = scratchPath("window_start");
    fs::create_directories(dir);
    const std::string command =
        // no display: D-Bus, which SDL starts, then gives up at once instead of launching a bus for it
        // (libdbus leaks there, and the sanitizers say so)
        "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk "
        "SDL_DISKAUDIOFILE=/dev/null SDL_DISKAUDIODELAY=0 "
        "ZORVANT_FIRST_FRAME_SINCE=0 LD_DEBUG=files LD_DEBUG_OUTPUT=" +
        (dir / "loader").string() + " " + environment + " " + ZORVANT_BINARY + " --frames 2 --save " +
        (dir / "save.db").string() + " " + options + " 2>" + (dir / "said").string();
    WindowRun run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    auto read = [](const fs::path& file) {
        std::ifstream in(file);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    };
    run.said = read(dir / "said");
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().rfind("loader", 0) == 0) run.loader += read(entry.path());
    fs::remove_all(dir);
    return run;
}

TEST(WindowStart, TheMixerAndTheImageLibraryOpenAfterTheFirstFrame) {
    struct Case {
        const char* options;
        const char* library;
        bool loaded;
    };
    const Case cases[] = {
        {"", "libSDL2_mixer-2.0.so.0", true},
        {"--mute", "libSDL2_mixer-2.0.so.0", false},  // no device opens
        {"", "libSDL2_image-2.0.so.0", true},
        {"--mute", "libSDL2_image-2.0.so.0", true},
    };
    for (const Case& c : cases) {
        const WindowRun run = runWindow(c.options, "");
        ASSERT_EQ(run.status, 0) << c.options << run.said;
        EXPECT_NE(run.said.find("first frame shown"), std::string::npos) << run.said;
        EXPECT_EQ(run.said.find("runs silent"), std::string::npos) << c.options << run.said;
        const size_t at = run.loader.find(std::string("file=") + c.library);
        EXPECT_EQ(at != std::string::npos, c.loaded) << c.options << " " << c.library;
        if (at == std::string::npos) continue;
        // opened by the program as it runs, not among the libraries the start maps
        const std::string line = run.loader.substr(at, run.loader.find('\n', at) - at);
        EXPECT_NE(line.find("dynamically loaded by"), std::string::npos) << line;
    }
}

TEST(WindowStart, AMissingIconIsAMissingAssetAfterTheFirstFrame) {
    // the assets, less the icon
    const fs::path root = scratchPath("assets_without_icon");
    fs::create_directories(root);
    for (const auto& entry : fs::directory_iterator(ZORVANT_ASSET_DIR))
        if (entry.path().filename() != "icon.png")
            fs::create_symlink(entry.path(), root / entry.path().filename());
    const WindowRun run = runWindow("--mute", "ZORVANT_ASSETS=" + root.string());
    fs::remove_all(root);
    ASSERT_EQ(run.status, 0) << run.said;
    const size_t shown = run.said.find("first frame shown");
    const size_t missing = run.said.find("missing asset: icon.png");
    ASSERT_NE(missing, std::string::npos) << run.said;
    EXPECT_LT(shown, missing) << run.said;
}

TEST(WindowStart, AMixerThatCannotBeLoadedLeavesTheGameSilentAndSaysWhy) {
    const fs::path fake = scratchPath("fake_mixer");
    fs::create_directories(fake);
    std::ofstream(fake / "libSDL2_mixer-2.0.so.0") << "not a library";
    const WindowRun run = runWindow("", "LD_LIBRARY_PATH=" + fake.string());
    fs::remove_all(fake);
    ASSERT_EQ(run.status, 0) << run.said;
    EXPECT_NE(run.said.find("first frame shown"), std::string::npos) << run.said;
    const size_t silent = run.said.find("the game runs silent");
    ASSERT_NE(silent, std::string::npos) << run.said;
    EXPECT_EQ(silent, run.said.rfind("the game runs silent")) << "said once: " << run.said;
    EXPECT_NE(run.said.find("libSDL2_mixer-2.0.so.0"), std::string::npos) << run.said;
}

}  // namespace
