// What the game benchmarks share: a game's test fixture driven by hand, a bot round from the selector
// to the tally (game seconds per wall-clock second), and one frame of a round in play.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>

#include "autoplay/AutoPlay.h"
#include "engine/director.h"
#include "support/game_harness.h"

namespace bench {

/// `Fixture` is a game's test fixture whose game() finds the game's layer, a `View`.
template <class Fixture, class View>
class GameRound : public Fixture {
  public:
    void TestBody() override {}
    void setUp() { this->SetUp(); }
    void tearDown() { this->TearDown(); }

    /// Boots at the selector on the record.
    void openSelector(std::initializer_list<RecordEdit> edits) {
        this->prepareRecord(edits);
        this->boot();
        this->startAt("selector");
        this->settle();
    }
    /// Picks the tile and lets the bot play until the tally; returns the game seconds it took.
    double playToTally(zen::Vec2 tile) {
        const double start = zen::Director::shared().getTotalTime();
        this->tap(tile.x, tile.y);
        this->settle();
        AutoPlay player;
        auto* view = this->game();
        for (int frame = 0; frame < 20000; ++frame) {
            if (!view) view = this->game();
            if (view && view->getAddUpDiag()->isVisible()) break;
            AutoPlay::deliver(player.touchesFor(zen::Director::shared().getRunningScene()));
            this->runFrames(1);
        }
        return zen::Director::shared().getTotalTime() - start;
    }
    /// A round of the named game in play.
    void startPlaying(std::initializer_list<RecordEdit> edits, const char* name) {
        this->prepareRecord(edits);
        this->boot();
        this->startAt(name);
    }
    /// One frame of play with the bot's touches; false once the round is over.
    bool playFrame(AutoPlay& player) {
        if (!view) view = this->game();
        AutoPlay::deliver(player.touchesFor(zen::Director::shared().getRunningScene()));
        this->runFrames(1);
        return !view->isOver();
    }

  private:
    View* view = nullptr;
};

/// Whole bot rounds from the selector to the tally.
template <class Round, class Open>
void roundsFromSelector(benchmark::State& state, Open open, zen::Vec2 tile) {
    double gameSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Round round;
        round.setUp();
        open(round);
        state.ResumeTiming();
        gameSeconds += round.playToTally(tile);
        state.PauseTiming();
        round.tearDown();
        state.ResumeTiming();
    }
    // Game seconds per wall-clock second: how many times faster than real time.
    state.counters["times_real_time"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["game_seconds"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
}

/// Frames of a round in play, a fresh round whenever one ends.
template <class Round, class Start>
void framesInPlay(benchmark::State& state, Start start) {
    auto round = std::make_unique<Round>();
    round->setUp();
    start(*round);
    auto player = std::make_unique<AutoPlay>();
    for (auto _ : state) {
        if (round->playFrame(*player)) continue;
        state.PauseTiming();
        round->tearDown();
        round = std::make_unique<Round>();
        round->setUp();
        start(*round);
        player = std::make_unique<AutoPlay>();
        state.ResumeTiming();
    }
    round->tearDown();
}

}  // namespace bench
