// The player model's draws: its own generator (splitmix64, the same on every compiler), Box-Muller
// normals, and the spreads of reaction, aim and timing.
#include "autoplay/PlayerModel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

const double kPi = 3.14159265358979323846;

std::uint64_t mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

}  // namespace

void PlayerModel::setSettings(const PlayerSettings& value) {
    // std::max with 0 first also turns a NaN reaction into 0, and the negated test below catches a
    // NaN skill as well as zero and negatives.
    settings = value;
    settings.reaction = std::max(0.0f, settings.reaction);
    if (!(settings.skill > 0)) settings.skill = DEFAULT_SKILL;
}

void PlayerModel::seed(std::uint64_t value) {
    state = value ^ 0x9e3779b97f4a7c15ULL;
    roundSeed = value;
    // A normal left over from the old sequence would otherwise be the first one handed out after
    // reseeding.
    hasSpare = false;
}

void PlayerModel::seedFromRun() {
    // seed48 hands back the state it replaces; putting it back leaves the sequence where it was.
    unsigned short probe[3] = {0x330e, 0, 0};
    const unsigned short* previous = seed48(probe);
    // The returned pointer is to seed48's own buffer, which the next call overwrites, so the three
    // words are copied first.
    unsigned short kept[3] = {previous[0], previous[1], previous[2]};
    seed48(kept);
    seed((static_cast<std::uint64_t>(kept[2]) << 32) | (static_cast<std::uint64_t>(kept[1]) << 16) | kept[0]);
}

std::uint64_t PlayerModel::next() {
    return mix(state += 0x9e3779b97f4a7c15ULL);
}

Urgency PlayerModel::urgency(double value, double grain, std::uint64_t seen) const {
    Urgency result;
    result.grains = static_cast<long long>(std::floor(value / grain));
    result.rank = mix(mix(roundSeed ^ mix(settings.ties + 0x9e3779b97f4a7c15ULL)) ^ seen);
    return result;
}

// Packs x, y and milliseconds into 21 bits each; the mask keeps negatives from spilling into the
// neighbouring field, and times wrap after 2097152 ms.
std::uint64_t PlayerModel::whatIsSeen(zen::Vec2 where, double when) {
    const auto whole = [](double v) { return static_cast<std::uint64_t>(std::llround(v)) & 0x1fffff; };
    return (whole(where.x) << 42) | (whole(where.y) << 21) | whole(when * 1000);
}

double PlayerModel::uniform() {
    // The top 53 bits fill a double's precision, giving 0 up to but not including 1.
    return static_cast<double>(next() >> 11) * 0x1.0p-53;
}

double PlayerModel::normal() {
    if (hasSpare) {
        hasSpare = false;
        return spare;
    }
    // Taken from 1 so that u is never 0, whose logarithm is infinite.
    const double u = 1 - uniform(), v = uniform();
    const double radius = std::sqrt(-2 * std::log(u)), angle = 2 * kPi * v;
    spare = radius * std::sin(angle);
    hasSpare = true;
    return radius * std::cos(angle);
}

float PlayerModel::drawReaction() {
    const double noise = getNoise();
    if (noise <= 0) return settings.reaction;
    // Log-normal: the median stays at the set reaction, and the result can't go negative.
    const double drawn = settings.reaction * std::exp(REACTION_SPREAD * noise * normal());
    return static_cast<float>(
        std::max(drawn, static_cast<double>(std::min(settings.reaction, QUICKEST_REACTION))));
}

zen::Vec2 PlayerModel::landing(zen::Vec2 target, zen::Vec2 from, float speed) {
    const float noise = getNoise();
    if (noise <= 0) return target;
    const float spread = aimSpread(target.distance(from), std::fabs(speed));
    const float dx = static_cast<float>(normal()) * spread, dy = static_cast<float>(normal()) * spread;
    return zen::Vec2(target.x + dx, target.y + dy);
}

float PlayerModel::holdFor(float seconds, bool watched) {
    if (getNoise() <= 0) return seconds;
    return std::max(0.0f, seconds + static_cast<float>(normal()) * holdSpread(seconds, watched));
}

float PlayerModel::strokeFor(float seconds) {
    if (getNoise() <= 0) return seconds;
    // Noise only ever lengthens a stroke.
    return seconds + static_cast<float>(std::fabs(normal())) * strokeSpread(seconds);
}
