// The busiest engine update the benchmarks use: 500 animated sprites and 100 timers, nothing drawn.
#pragma once

#include "engine/actions_composite.h"
#include "engine/actions_interval.h"
#include "engine/animation.h"
#include "engine/director.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"

namespace bench {

/// A node whose timer does a little work each time it fires.
class Ticker : public zen::Node {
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

/// Runs the busy scene: 500 sprites each repeating (move, scale, four-frame animation) and 100 timers,
/// half firing every frame; one update is already done.
inline void buildBusyScene() {
    zen::Director& director = zen::Director::shared();
    director.reset();
    zen::Scene* scene = zen::Scene::create();
    director.runWithScene(scene);
    zen::Texture* texture = zen::Texture::create("/bench/strip.png", 256, 64, 1);
    zen::Animation* animation = zen::Animation::create(0.05f);
    for (int i = 0; i < 4; ++i)
        animation->addFrame(zen::SpriteFrame::create(texture, zen::Rect(64.0f * i, 0, 64, 64), false,
                                                     zen::Vec2(), zen::Size(64, 64)));
    for (int i = 0; i < 500; ++i) {
        zen::Sprite* sprite = zen::Sprite::createWithFrame(animation->getFrames()[0]);
        sprite->setPosition(static_cast<float>(i % 48) * 10, static_cast<float>(i / 48) * 30);
        scene->addChild(sprite, i % 5);
        sprite->runAction(zen::RepeatForever::create(zen::Sequence::create(
            {zen::MoveBy::create(0.3f + 0.01f * (i % 7), zen::Vec2(5, 3)), zen::ScaleTo::create(0.2f, 1.2f),
             zen::FrameAnimation::create(animation), zen::MoveBy::create(0.3f, zen::Vec2(-5, -3)),
             zen::ScaleTo::create(0.2f, 1.0f)})));
    }
    for (int i = 0; i < 100; ++i) {
        Ticker* ticker = Ticker::create();
        scene->addChild(ticker);
        ticker->schedule(ZEN_TIMER(Ticker::tick), i % 2 ? 0 : 0.5f);
    }
    director.mainLoop(0.02f);
}

}  // namespace bench
