// The three scene transitions; each draws the outgoing scene through the renderer's offscreen canvas.
#include "engine/transition.h"

#include <algorithm>

#include "engine/director.h"
#include "engine/renderer.h"

namespace zen {

namespace {

// Float drift over many 0.02 s steps must not cost a 0.3 s transition an extra frame.
constexpr float kFinishTolerance = 1e-4f;
// The tile fade's grid: columns and rows over the whole window.
constexpr int kTileColumns = 12;
constexpr int kTileRows = 8;
// Fraction of the duration over which one tile fades.
constexpr float kTileFadeSpan = 0.4f;

Rect windowRect() {
    const Size size = Director::shared().getWinSize();
    return Rect(0, 0, size.width, size.height);
}

uint8_t toAlpha(float fraction) {
    return static_cast<uint8_t>(std::clamp(fraction, 0.0f, 1.0f) * 255.0f + 0.5f);
}

void drawScene(Scene* scene, Renderer& renderer) {
    if (scene) scene->visit(renderer, Affine::identity());
}

// Puts the scene on the offscreen canvas over black, as it would look on its own frame.
void drawOffscreen(Scene* scene, Renderer& renderer) {
    renderer.beginOffscreen();
    renderer.drawSolid(Affine::identity(), windowRect(), Color4(0, 0, 0, 255));
    drawScene(scene, renderer);
    renderer.endOffscreen();
}

}  // namespace

bool TransitionScene::init(float seconds, Scene* scene) {
    if (!scene || !Scene::init()) return false;
    duration = std::max(0.0f, seconds);
    assignRetained(incoming, scene);
    return true;
}

TransitionScene::~TransitionScene() {
    releaseAndClear(incoming);
    releaseAndClear(outgoing);
}

float TransitionScene::getProgress() const {
    if (duration <= 0) return 1;
    return std::min(1.0f, elapsed / duration);
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    Scene* running = Director::shared().getRunningScene();
    if (running != this && running != incoming) assignRetained(outgoing, running);
    if (outgoing) outgoing->onExitTransitionStarted();
    incoming->onEnter();
}

void TransitionScene::onExit() {
    Scene::onExit();
    // Leaving before the end (a reset of the director): both scenes leave with it. After a normal end
    // the outgoing scene has exited already and the incoming one is the director's running scene.
    if (outgoing && outgoing->isRunning()) outgoing->onExit();
    if (incoming->isRunning() && Director::shared().getRunningScene() != incoming) incoming->onExit();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    // After a normal end the director has cleaned the outgoing scene and runs the incoming one.
    if (Director::shared().getRunningScene() == incoming) return;
    if (outgoing) outgoing->cleanup();
    incoming->cleanup();
}

void TransitionScene::advance(float dt) {
    elapsed += dt;
    if (elapsed + kFinishTolerance >= duration) elapsed = std::max(elapsed, duration);
}

void TransitionScene::visit(Renderer& renderer, const Affine&) {
    if (isVisible()) drawTransition(renderer, getProgress());
}

void TransitionScene::describe(Json::Value& out) const {
    Scene::describe(out);
    out["duration"] = duration;
    out["progress"] = getProgress();
    Json::Value in(Json::objectValue);
    incoming->describe(in);
    out["incoming"] = in;
    Json::Value out2(Json::nullValue);
    if (outgoing) outgoing->describe(out2);
    out["outgoing"] = out2;
}

CrossFadeTransition* CrossFadeTransition::create(float seconds, Scene* incoming) {
    return createAutoreleased<CrossFadeTransition>(seconds, incoming);
}

void CrossFadeTransition::drawTransition(Renderer& renderer, float t) {
    drawScene(incoming, renderer);
    if (!outgoing) return;
    drawOffscreen(outgoing, renderer);
    renderer.compositeOffscreen(windowRect(), toAlpha(1 - t));
}

FadeColorTransition* FadeColorTransition::create(float seconds, Scene* incoming, Color3 color) {
    return createAutoreleased<FadeColorTransition>(seconds, incoming, color);
}

bool FadeColorTransition::init(float seconds, Scene* scene, Color3 fadeColor) {
    if (!TransitionScene::init(seconds, scene)) return false;
    color = fadeColor;
    return true;
}

void FadeColorTransition::drawTransition(Renderer& renderer, float t) {
    // First half: the colour rises over the outgoing scene; second half: it falls off the incoming one.
    const bool firstHalf = t < 0.5f;
    drawScene(firstHalf ? outgoing : incoming, renderer);
    const float cover = firstHalf ? t * 2 : 2 - t * 2;
    renderer.drawSolid(Affine::identity(), windowRect(), Color4(color.r, color.g, color.b, toAlpha(cover)));
}

TileFadeTransition* TileFadeTransition::create(float seconds, Scene* incoming) {
    return createAutoreleased<TileFadeTransition>(seconds, incoming);
}

void TileFadeTransition::drawTransition(Renderer& renderer, float t) {
    drawScene(incoming, renderer);
    if (!outgoing) return;
    drawOffscreen(outgoing, renderer);
    const Rect window = windowRect();
    const float tileWidth = window.size.width / kTileColumns;
    const float tileHeight = window.size.height / kTileRows;
    const float diagonal = kTileColumns - 1 + kTileRows - 1;
    for (int row = 0; row < kTileRows; ++row) {
        for (int column = 0; column < kTileColumns; ++column) {
            // Tiles nearer the bottom-left corner start fading first.
            const float start = (column + row) / diagonal * (1 - kTileFadeSpan);
            const uint8_t alpha = toAlpha(1 - (t - start) / kTileFadeSpan);
            if (alpha == 0) continue;
            renderer.compositeOffscreen(Rect(column * tileWidth, row * tileHeight, tileWidth, tileHeight),
                                        alpha);
        }
    }
}

}  // namespace zen
