// The paced bot's clock, gesture gap and finger timing.
#include "autoplay/PacedBot.h"

#include "engine/director.h"
#include "engine/scene.h"

PacedBot::PacedBot(float reaction, int finger) : reaction(reaction), finger(finger) {}

std::vector<BotTouch> PacedBot::touchesFor(zen::Scene* scene) {
    const zen::Director& director = zen::Director::shared();
    now = static_cast<float>(director.getFrameCount()) * director.getAnimationInterval();
    // A negative lastGesture means none has begun yet. The slack keeps float rounding from costing
    // a frame.
    const bool mayAct = pending.empty() && (lastGesture < 0 || now - lastGesture >= GESTURE_GAP - 1e-4f);
    // Looking comes before the queue is drained, so a press begun in here puts its finger down
    // this same frame.
    look(scene, now, mayAct);
    std::vector<BotTouch> due;
    while (!pending.empty() && pending.front().first <= now + 1e-4f) {
        due.push_back(pending.front().second);
        pending.pop_front();
    }
    return due;
}

void PacedBot::tap(zen::Vec2 p) {
    press(p, TAP_TIME);
}

void PacedBot::hold(zen::Vec2 p, float seconds) {
    press(p, seconds);
}

// Both events join the back of the queue, which is drained from the front and must stay in time
// order.
void PacedBot::press(zen::Vec2 p, float seconds) {
    lastGesture = now;
    pending.emplace_back(now, BotTouch{zen::TouchPhase::BEGAN, finger, p});
    pending.emplace_back(now + seconds, BotTouch{zen::TouchPhase::ENDED, finger, p});
}
