// `zorvant --headless --screenshot` on the main menu: the picture is the frame the player would see,
// with every button's own pixels where the scene dump says the button is.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <json/json.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/file_locator.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"
#include "sdl/scratch_path.h"

namespace {

namespace fs = std::filesystem;

struct ShownButton {
    std::string frame;
    float x, y, scaleX, scaleY;  // anchor point in design points; the node's own scale
};

// Visible buttons of a dumped node tree (an invisible or transparent node hides its subtree).
void collectButtons(const Json::Value& node, std::vector<ShownButton>& out) {
    if (!node["visible"].asBool() || node["opacity"].asInt() == 0) return;
    if (node["type"].asString() == "Button")
        out.push_back({node["frame"].asString(), node["wx"].asFloat(), node["wy"].asFloat(),
                       node["sx"].asFloat(), node["sy"].asFloat()});
    for (const Json::Value& child : node["children"]) collectButtons(child, out);
}

uint32_t pixelOf(SDL_Surface* argb, int x, int y) {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch)[x];
}

bool near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)) > tolerance) return false;
    return true;
}

class MenuScreenshot : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::path(scratchPath("menu_shot"));
        fs::create_directories(dir);
        const std::string command = std::string(ZORVANT_BINARY) +
                                    " --headless --lang en --start menu --frames 100 --screenshot " +
                                    (dir / "menu.png").string() + " --dump " + (dir / "menu.json").string();
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        SDL_Surface* png = IMG_Load((dir / "menu.png").string().c_str());
        ASSERT_NE(png, nullptr) << IMG_GetError();
        shot = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(png);
        std::ifstream in(dir / "menu.json");
        ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &dump, nullptr));
    }
    void TearDown() override {
        if (shot) SDL_FreeSurface(shot);
        zen::FrameCache::shared().removeAll();
        zen::TextureCache::shared().removeAll();
        zen::FileLocator::shared().setSearchDirectory("");
        fs::remove_all(dir);
    }

    fs::path dir;
    SDL_Surface* shot = nullptr;
    Json::Value dump;
};

TEST_F(MenuScreenshot, IsTheWholeFrameAndNotBlank) {
    ASSERT_EQ(shot->w, 960);
    ASSERT_EQ(shot->h, 640);
    std::set<uint32_t> colours;
    for (int y = 0; y < shot->h; y += 8)
        for (int x = 0; x < shot->w; x += 8) colours.insert(pixelOf(shot, x, y) & 0xffffffu);
    EXPECT_GT(colours.size(), 200u);
}

TEST_F(MenuScreenshot, ShowsEachButtonWhereTheLayoutPutsIt) {
    std::vector<ShownButton> buttons;
    collectButtons(dump["scene"], buttons);
    ASSERT_GE(buttons.size(), 4u);

    // The buttons' own pictures, from the "hd" sheets the 960 x 640 frame uses.
    zen::FileLocator::shared().setResourceRoot(ZORVANT_ASSET_DIR);
    zen::FileLocator::shared().setSearchDirectory("hd");
    for (const auto& entry : fs::directory_iterator(fs::path(ZORVANT_ASSET_DIR) / "hd" / "game"))
        if (entry.path().extension() == ".plist")
            zen::FrameCache::shared().loadSheet("game/" + entry.path().filename().string());

    const float scale = 960.0f / 480.0f;  // frame pixels per design point; one "hd" texel per pixel
    int checked = 0;
    for (const ShownButton& button : buttons) {
        SCOPED_TRACE(button.frame);
        zen::SpriteFrame* frame = zen::FrameCache::shared().findFrame(button.frame);
        ASSERT_NE(frame, nullptr);
        if (frame->isRotated()) continue;
        SDL_Surface* decoded = IMG_Load(frame->getTexture()->getPath().c_str());
        ASSERT_NE(decoded, nullptr);
        SDL_Surface* sheet = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(decoded);
        const zen::Rect& rect = frame->getPixelRect();
        // The frame's rectangle centre sits at the anchor plus the trimming offset.
        const float centreX = (button.x + frame->getOffset().x * button.scaleX) * scale;
        const float centreY = (320 - button.y - frame->getOffset().y * button.scaleY) * scale;
        int opaque = 0, matching = 0;
        for (int ty = static_cast<int>(rect.minY()); ty < rect.maxY(); ty += 3) {
            for (int tx = static_cast<int>(rect.minX()); tx < rect.maxX(); tx += 3) {
                const uint32_t texel = pixelOf(sheet, tx, ty);
                if ((texel >> 24) != 255) continue;
                const int sx = static_cast<int>(centreX + (tx + 0.5f - rect.midX()) * button.scaleX);
                const int sy = static_cast<int>(centreY + (ty + 0.5f - rect.midY()) * button.scaleY);
                if (sx < 0 || sy < 0 || sx >= shot->w || sy >= shot->h) continue;
                ++opaque;
                if (near(pixelOf(shot, sx, sy), texel, 48)) ++matching;
            }
        }
        SDL_FreeSurface(sheet);
        ASSERT_GT(opaque, 50);
        // Badges drawn over a button cover a little of it; the rest is the button's own picture.
        EXPECT_GT(matching, opaque * 3 / 4) << matching << " of " << opaque;
        ++checked;
    }
    EXPECT_GE(checked, 4);
}

}  // namespace
