// The speed of a game in the headless host, for any game of the table: a whole round played by the
// autoplay bots from the selector to the tally, and one frame of a round in play.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "autoplay/AutoPlay.h"
#include "engine/director.h"
#include "support/round_fixture.h"
#include "view/CheckPoint.h"

template <class View, int GameId>
class BenchRound : public RoundFixture<View, GameId> {
  public:
    void TestBody() override {}
    void setUp() { this->SetUp(); }
    void tearDown() { this->TearDown(); }

    /// Boots at the selector with the game open at game level 1, its teaching hint still due.
    void openSelector() {
        this->prepareRecord({[](GameInfo& info) {
            for (int game = 1; game <= GameId; ++game) info.getCheckPointInfo(1, game)->isOpened = true;
        }});
        this->boot();
        this->startAt("selector");
        this->settle();
    }
    /// Picks the game's tile and lets autoplay play until the tally; returns the game seconds it took.
    double playToTally() {
        const double start = zen::Director::shared().getTotalTime();
        for (CheckPoint* tile : this->template findAll<CheckPoint>())
            if (tile->getCheckPointId() == GameId) this->tapNode(tile);
        this->runFrames(1);
        this->settle();
        AutoPlay player;
        for (int frame = 0; frame < 30000; ++frame) {
            View* view = this->game();
            if (view && view->getAddUpDiag()->isVisible()) break;
            AutoPlay::deliver(player.touchesFor(zen::Director::shared().getRunningScene()));
            this->runFrames(1);
        }
        return zen::Director::shared().getTotalTime() - start;
    }
    /// A round in play, the hint already shown.
    void startPlaying() {
        this->prepareRecord({this->hintShown()});
        this->boot();
        this->startAt("game" + std::to_string(GameId));
    }
    /// One frame of play with the bot's touches; false once the round is over.
    bool playFrame(AutoPlay& player) {
        AutoPlay::deliver(player.touchesFor(zen::Director::shared().getRunningScene()));
        this->runFrames(1);
        return !this->game()->isOver();
    }
};

template <class View, int GameId>
void benchRoundFromSelectorToTally(benchmark::State& state) {
    double gameSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BenchRound<View, GameId> round;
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

template <class View, int GameId>
void benchFrameInPlay(benchmark::State& state) {
    auto round = std::make_unique<BenchRound<View, GameId>>();
    round->setUp();
    round->startPlaying();
    AutoPlay player;
    for (auto _ : state) {
        if (round->playFrame(player)) continue;
        state.PauseTiming();
        round->tearDown();
        round = std::make_unique<BenchRound<View, GameId>>();
        round->setUp();
        round->startPlaying();
        state.ResumeTiming();
    }
    round->tearDown();
}
