// The game clock: a stop-watch sprite whose number counts whole seconds down to zero, blinks red in
// the last ten seconds, runs quickly up or down when time is taken or added, and calls its owner at 0.
#pragma once

#include "engine/actions_instant.h"
#include "engine/sprite.h"

namespace zen {
class Label;
}

class CountDown : public zen::Sprite {
  public:
    /// Called once when time runs out: a member function of the target without arguments.
    using CallBack = zen::CallSelector;

    /// A clock on the named frame with `seconds` left of `seconds`; null when the frame is missing.
    static CountDown* create(const char* frameName, int seconds);
    /// The plain init() stays callable beside the overloads below.
    using zen::Sprite::init;
    bool init(const char* frameName, int seconds);

    /// Sets time left and total (positive seconds; 0 or less raises the assertion and is stored anyway).
    void setTime(int seconds);
    /// The target is not retained; it must outlive the clock's timers.
    void setCallBack(zen::Object* target, CallBack callback);
    /// Starts the one-second tick.
    void start();
    /// Stops both ticks; the number, its colour and a running blink stay as they are.
    void stop();
    /// Takes `seconds` away (positive) or adds them (negative) in a run of one second per frame.
    void reduceTime(int seconds);
    int getTimeLeft() const { return timeLeft; }
    int getTimeTotal() const { return timeTotal; }
    /// Seconds played: total minus left, never negative.
    int getTimeUsed() const;
    /// The label showing the number (owned by the clock).
    zen::Label* getLabel() const { return label; }

    void describe(Json::Value& out) const override;

  private:
    void updateTime(float dt);
    void updateQuickTime(float dt);
    void updateLabel();
    void startBlink();
    /// Time is up: no more ticks, then the owner's callback (once a round).
    void finish();

    int timeLeft = 0;
    int timeTotal = 0;
    int quickPending = 0;
    int quickDirection = 0;
    zen::Label* label = nullptr;  // child
    CallBack callback = nullptr;
    /// The owner has heard of time-up; a later penalty does not end its round again.
    bool ownerCalled = false;
    zen::Object* target = nullptr;  // not owned
};
