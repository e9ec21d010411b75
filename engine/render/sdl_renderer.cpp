// What the SDL renderers share, and the factories.
#include "engine/render/sdl_renderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/director.h"
#include "engine/render/software_renderer.h"
#include "engine/render/texture_renderer.h"
#include "engine/texture.h"

namespace zen::sdl {

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window) {
    // OpenGL drawn by the CPU counts as no acceleration (see createAccelerated). A host that shows the
    // frames itself (the page, changed rectangles only) takes ours.
    if (!SoftwareRenderer::hasWindowPresenter())
        if (auto accelerated = SdlTextureRenderer::createAccelerated(window)) return accelerated;
    // SDL's own software renderer is several times slower than ours for the node tree's quads.
    if (auto software = SoftwareRenderer::createForWindow(window)) return software;
    std::fprintf(stderr, "window: no renderer: %s\n", SDL_GetError());
    return nullptr;
}

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    return std::make_unique<SoftwareRenderer>(width, height);
}

SdlRenderer::SdlRenderer() = default;

SdlRenderer::~SdlRenderer() = default;

void SdlRenderer::setScissor(const Rect& designPoints) {
    scissorOn = true;
    scissor = designRectToPixels(designPoints);
    scissorChanged();
}

void SdlRenderer::clearScissor() {
    scissorOn = false;
    scissorChanged();
}

void SdlRenderer::releaseTexture(Texture* texture) {
    forgetPicture(texture->getSerial());
}

bool SdlRenderer::nextFrame() {
    ++frames;
    const void* scene = Director::shared().getRunningScene();
    if (scene != sceneSeen) {
        sceneSeen = scene;
        sceneFirstFrame = frames;
        sceneSettled = false;
        return true;
    }
    if (!sceneSettled) {
        // The new scene has drawn one whole frame: what it did not draw belongs to scenes gone.
        sceneSettled = true;
        if (releaseUnseen) forgetPicturesUnusedSince(sceneFirstFrame);
    }
    return false;
}

void SdlRenderer::captureNextFrame(const std::string& path) {
    capturePath = path;
    captureOk = false;
}

void SdlRenderer::writePendingCapture() {
    if (capturePath.empty()) return;
    captureOk = savePng(capturePath);
    capturePath.clear();
}

int SdlRenderer::textPixelSize(float fontSize) {
    return std::max(1, static_cast<int>(std::lround(fontSize * ScreenView::shared().getScaleY())));
}

SdlRenderer::TextKey SdlRenderer::textKey(const std::string& fontPath, int pixelSize, const std::string& text,
                                          Color4 color) {
    return {fontPath, pixelSize, text, (uint32_t(color.r) << 16) | (uint32_t(color.g) << 8) | color.b};
}

size_t SdlRenderer::TextKeyHash::operator()(const TextKey& key) const {
    size_t h = std::hash<std::string>()(key.font);
    h = h * 31 + std::hash<int>()(key.pixelSize);
    h = h * 31 + std::hash<std::string>()(key.text);
    return h * 31 + key.color;
}

}  // namespace zen::sdl
