// Game 7's speed in the headless host: a whole round at stage level 5 played by the bot, and one frame
// of that round in play.
#include <benchmark/benchmark.h>

#include <memory>

#include "autoplay/AutoPlay.h"
#include "engine/director.h"
#include "game7/game7_test.h"

namespace {

// The game tests' fixture, driven by hand.
class Round : public Game7Test {
  public:
    void TestBody() override {}
    void setUp() { SetUp(); }
    void tearDown() { TearDown(); }
    void startPlaying() { view = startGame7(5); }
    /// One frame of play with the bot's touches; false once the round's dialog is up.
    bool playFrame(AutoPlay& player) {
        AutoPlay::deliver(player.touchesFor(zen::Director::shared().getRunningScene()));
        runFrames(1);
        return !view->isEndDiagShown();
    }
    // Found once: the frame, not a search of the scene, is what is measured.
    GameView7* view = nullptr;
};

void BM_Game7RoundAtLevel5(benchmark::State& state) {
    double gameSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Round round;
        round.setUp();
        round.startPlaying();
        AutoPlay player(0.15f);
        const double start = zen::Director::shared().getTotalTime();
        state.ResumeTiming();
        while (round.playFrame(player)) {
        }
        gameSeconds += zen::Director::shared().getTotalTime() - start;
        state.PauseTiming();
        round.tearDown();
        state.ResumeTiming();
    }
    state.counters["times_real_time"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Game7RoundAtLevel5)->Unit(benchmark::kMillisecond);

void BM_Game7FrameInPlay(benchmark::State& state) {
    auto round = std::make_unique<Round>();
    round->setUp();
    round->startPlaying();
    AutoPlay player(0.15f);
    for (auto _ : state) {
        if (round->playFrame(player)) continue;
        state.PauseTiming();
        round->tearDown();
        round = std::make_unique<Round>();
        round->setUp();
        round->startPlaying();
        state.ResumeTiming();
    }
    round->tearDown();
}
BENCHMARK(BM_Game7FrameInPlay)->Unit(benchmark::kMicrosecond);

}  // namespace
