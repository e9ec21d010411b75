// Game 1's speed in the headless host: a whole round played by the bot from the selector to the
// tally, and one frame of a round in play.
#include <benchmark/benchmark.h>

#include "autoplay/AutoPlay.h"
#include "engine/director.h"
#include "game1/game1_test.h"

namespace {

// The game tests' fixture, driven by hand.
class Round : public Game1Test {
  public:
    void TestBody() override {}
    void setUp() { SetUp(); }
    void tearDown() { TearDown(); }

    /// Boots at the selector at game level 1, with the teaching hint still due.
    void openSelector() {
        prepareRecord({records::gameLevel(1)});
        boot();
        startAt("selector");
        settle();
    }
    /// Picks tile 1 and lets the bot play until the tally; returns the game seconds it took.
    double playToTally() {
        const double start = zen::Director::shared().getTotalTime();
        tap(96, 245);
        settle();
        playWithBot(300);
        while (!game()->getAddUpDiag()->isVisible()) runFrames(1);
        return zen::Director::shared().getTotalTime() - start;
    }
    /// A round in play, the hint already shown.
    void startPlaying() {
        prepareRecord({hintShown()});
        boot();
        startAt("game1");
    }
    /// One frame of play with the bot's touches; false once the round is over.
    bool playFrame(AutoPlay& player) {
        AutoPlay::deliver(player.touchesFor(zen::Director::shared().getRunningScene()));
        runFrames(1);
        return !game()->isOver();
    }
};

void BM_Game1RoundFromSelectorToTally(benchmark::State& state) {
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
BENCHMARK(BM_Game1RoundFromSelectorToTally)->Unit(benchmark::kMillisecond);

void BM_Game1FrameInPlay(benchmark::State& state) {
    auto round = std::make_unique<Round>();
    round->setUp();
    round->startPlaying();
    AutoPlay player;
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
BENCHMARK(BM_Game1FrameInPlay)->Unit(benchmark::kMicrosecond);

}  // namespace
