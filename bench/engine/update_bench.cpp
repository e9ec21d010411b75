// One frame update of a busy scene: 500 animated sprites and 100 timers, without drawing.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/actions_composite.h"
#include "engine/actions_interval.h"
#include "engine/animation.h"
#include "engine/director.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"

namespace {

using namespace zen;

// A node whose timer does a little work each time it fires.
class Ticker : public Node {
  public:
    static Ticker* create() {
        auto* ticker = new Ticker();
        ticker->init();
        ticker->autorelease();
        return ticker;
    }
    void tick(float dt) { total += dt; }
    float total = 0;
};

// 500 sprites each repeating (move, scale, four-frame animation); 100 timers, half every frame.
void buildScene() {
    Director& director = Director::shared();
    director.reset();
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    Texture* texture = Texture::create("/bench/strip.png", 256, 64, 1);
    Animation* animation = Animation::create(0.05f);
    for (int i = 0; i < 4; ++i)
        animation->addFrame(
            SpriteFrame::create(texture, Rect(64.0f * i, 0, 64, 64), false, Vec2(), Size(64, 64)));
    for (int i = 0; i < 500; ++i) {
        Sprite* sprite = Sprite::createWithFrame(animation->getFrames()[0]);
        sprite->setPosition(static_cast<float>(i % 48) * 10, static_cast<float>(i / 48) * 30);
        scene->addChild(sprite, i % 5);
        sprite->runAction(RepeatForever::create(
            Sequence::create({MoveBy::create(0.3f + 0.01f * (i % 7), Vec2(5, 3)), ScaleTo::create(0.2f, 1.2f),
                              FrameAnimation::create(animation), MoveBy::create(0.3f, Vec2(-5, -3)),
                              ScaleTo::create(0.2f, 1.0f)})));
    }
    for (int i = 0; i < 100; ++i) {
        Ticker* ticker = Ticker::create();
        scene->addChild(ticker);
        ticker->schedule(ZEN_TIMER(Ticker::tick), i % 2 ? 0 : 0.5f);
    }
    director.mainLoop(0.02f);
}

void BM_BusySceneFrame(benchmark::State& state) {
    buildScene();
    for (auto _ : state) Director::shared().mainLoop(0.02f);
    state.counters["sprites"] = 500;
    state.counters["timers"] = 100;
    Director::shared().reset();
}
BENCHMARK(BM_BusySceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
