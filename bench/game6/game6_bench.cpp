// Game 6's speed in the headless host: a whole round at stage level 5 played by the bot from the
// selector to the tally, and one frame of play with the whole crowd on the floor.
#include <benchmark/benchmark.h>

#include <memory>

#include "autoplay/AutoPlay.h"
#include "engine/director.h"
#include "game6/game6_test.h"

namespace {

// The game tests' fixture, driven by hand.
class Round : public Game6Test {
  public:
    void TestBody() override {}
    void setUp() { SetUp(); }
    void tearDown() { TearDown(); }
    /// The selector at stage 6 level 5 (its hints shown).
    void openSelector() {
        prepareRecord({records::reviewTimeDue(false), records::moreTimeDue(false), stageLevel(5)});
        boot();
        startAt("selector");
        settle();
    }
    /// Picks tile 6 and lets the bot play until the tally; returns the game seconds it took.
    double playToTally() {
        const double start = zen::Director::shared().getTotalTime();
        tap(395, 100);
        settle();
        playWithBot(300, 0.15f);
        while (!tallyShown() && !(game() && game()->getFailDiag()->isVisible())) runFrames(1);
        return zen::Director::shared().getTotalTime() - start;
    }
    /// A round at level 5 with the crowd of 8 formed.
    void startPlaying() { view = startFormed(5); }
    /// One frame of play with the bot's touches; false once the round is over.
    bool playFrame(AutoPlay& player) {
        AutoPlay::deliver(player.touchesFor(zen::Director::shared().getRunningScene()));
        runFrames(1);
        return !view->isOver();
    }
    /// One frame of the scene alone.
    void frame() { runFrames(1); }
    // Found once: the frame, not a search of the scene, is what is measured.
    GameView6* view = nullptr;
};

void BM_Game6RoundFromSelectorToTally(benchmark::State& state) {
    double gameSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Round round;
        round.setUp();
        round.openSelector();
        state.ResumeTiming();
        gameSeconds += round.playToTally();
        state.PauseTiming();
        round.tearDown();
        state.ResumeTiming();
    }
    // Game seconds per wall-clock second: how many times faster than real time.
    state.counters["times_real_time"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["game_seconds"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Game6RoundFromSelectorToTally)->Unit(benchmark::kMillisecond);

// The bot keeps the crowd whole while the fires burn: the frame with the most heroes.
void BM_Game6FrameInPlay(benchmark::State& state) {
    auto round = std::make_unique<Round>();
    round->setUp();
    round->startPlaying();
    AutoPlay player(0.15f);
    size_t heroes = 0, frames = 0;
    for (auto _ : state) {
        if (round->playFrame(player)) {
            heroes += round->view->getHeroes()->count();
            ++frames;
            continue;
        }
        state.PauseTiming();
        round->tearDown();
        round = std::make_unique<Round>();
        round->setUp();
        round->startPlaying();
        state.ResumeTiming();
    }
    round->tearDown();
    state.counters["heroes"] = frames ? static_cast<double>(heroes) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_Game6FrameInPlay)->Unit(benchmark::kMicrosecond);

// The scene's own frame, no bot: every hero wandering, the fires set off by the old men.
void BM_Game6FrameOfTheScene(benchmark::State& state) {
    auto round = std::make_unique<Round>();
    round->setUp();
    round->startPlaying();
    // The fires burn as the old men set them off.
    round->view->schedule(ZEN_TIMER(GameView6::beginFire), 7.0f);
    for (auto _ : state) {
        // Invincible heroes walk through the fire: the crowd stays whole.
        if (round->view->getHeroes()->at(0) && !round->view->getHeroes()->at(0)->isUnAttackable())
            round->view->wudi(0);
        round->frame();
        if (!round->view->isOver()) continue;
        state.PauseTiming();
        round->tearDown();
        round = std::make_unique<Round>();
        round->setUp();
        round->startPlaying();
        state.ResumeTiming();
    }
    round->tearDown();
}
BENCHMARK(BM_Game6FrameOfTheScene)->Unit(benchmark::kMicrosecond);

}  // namespace
