// Random numbers and clocks; the clocks follow the engine's time of day (virtual when headless).
#include "common/Utils.h"

#include <sys/time.h>

#include <cstdio>
#include <cstdlib>

#include "engine/animation.h"
#include "engine/node.h"
#include "engine/platform.h"

namespace {

// The engine's time of day, or the C library's before a host has installed its platform.
zen::TimeOfDay now() {
    if (zen::Platform* platform = zen::platform()) return platform->timeOfDay();
    timeval tv{};
    gettimeofday(&tv, nullptr);
    zen::TimeOfDay time;
    time.seconds = tv.tv_sec;
    time.microseconds = static_cast<long>(tv.tv_usec);
    return time;
}

}  // namespace

float Utils::getABS(float x) {
    return x > 0 ? x : -x;
}

int Utils::getRand(int a, int b) {
    // The span is computed in 64 bits so that a full int range cannot overflow.
    long long span = static_cast<long long>(b) - a + 1;
    if (span <= 0) return a;
    return static_cast<int>(a + lrand48() % span);
}

long Utils::secondNow() {
    return static_cast<long>(now().seconds);
}

long Utils::millionSecondNow() {
    zen::TimeOfDay time = now();
    return static_cast<long>((time.seconds % 10000) * 1000 + time.microseconds / 1000);
}

zen::FrameAnimation* Utils::getAnimate(const char* prefix, int count, float fps, int start) {
    char name[128];
    std::snprintf(name, sizeof name, "%s_%02d-%02d", prefix, start, count);
    zen::AnimationCache& cache = zen::AnimationCache::shared();
    zen::Animation* animation = cache.getAnimation(name);
    if (!animation) {
        // The speed is not part of the name: whoever asks first decides it.
        animation = zen::Animation::create(1.0f / fps);
        for (int i = start; i < start + count; ++i) {
            char frame[128];
            std::snprintf(frame, sizeof frame, "%s_%02d.png", prefix, i);
            animation->addFrameWithName(frame);
        }
        cache.addAnimation(animation, name);
    }
    return zen::FrameAnimation::create(animation);
}

zen::FrameAnimation* Utils::getAnimate(const char* prefix, int count, int start) {
    return getAnimate(prefix, count, 12.0f, start);
}

void Utils::pauseAndResumeAll(zen::Node* node, bool pause) {
    if (!node) return;
    if (pause)
        node->pauseSchedulerAndActions();
    else
        node->resumeSchedulerAndActions();
    for (zen::Node* child : node->getChildren()) pauseAndResumeAll(child, pause);
}
