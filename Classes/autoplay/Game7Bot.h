// The bot of game 7: it watches the items fly, learns the arcs the hands throw along (the same from
// one throw to the next, as a practised player knows them) and how long after a throw its circle lights,
// and so times each tap from the throw it saw, the item closest to leaving its window first. A tap that
// left the circle lit is tried again.
#pragma once

#include <map>
#include <vector>

#include "autoplay/SceneBot.h"

class Game7Bot : public SceneBot {
  protected:
    void perceive(const Sight& sight) override;
    Gesture decide() override;
    void onNewScene() override;

  private:
    /// Where one item was seen, from its first sight on.
    struct Track {
        double firstSeen = 0;
        double lastSeen = 0;
        float width = 0;
        std::vector<std::pair<double, zen::Vec2>> points;
        /// Seconds from the first sight to the first and last sight of its circle lit (-1: never).
        double litFrom = -1, litTo = -1;
        bool wasTapped = false;
        /// Its throw has been counted in the rhythm.
        bool counted = false;
        /// Its hand and the depth of the target that hand aimed at when it was thrown.
        int window = -1;
        /// When it was last tapped (negative: never).
        double lastTap = -1;
        /// The hand it came from (its start, in strips of the screen).
        int hand() const;
        /// It has left the hand (an item in the hand is drawn too).
        bool moved() const;
        /// Where the track was at `elapsed` seconds from its start (the last point past its end).
        zen::Vec2 at(double elapsed) const;
    };
    /// Where the item will be `ahead` seconds after the latest sight.
    zen::Vec2 predict(const Track& track, double ahead) const;

    std::map<const void*, Track> flying;
    /// Whole flights seen, newest last (a few per hand are enough).
    std::vector<Track> learned;
    /// Seconds after a throw of this hand by which its last circles had lit (negative until seen), and
    /// the least they then stayed lit.
    double windowOpens(int window) const;
    double windowLasts(int window) const;
    /// A hand with the depth its target stands at now: items thrown alike light alike.
    int windowOf(int hand) const;
    /// Where the targets stand (the pink girl, the hero, the black girl), by height; negative when gone.
    float targetY[3] = {-1, -1, -1};
    /// By hand, of whole flights, newest last: when the circle lit, and (untouched ones) how long it
    /// stayed lit. Each hand aims at its own target, whose depth sets the window.
    std::map<int, std::vector<double>> opened, lasted;
    /// By hand and depth, the longest a circle has been seen lit, tapped or not.
    std::map<int, double> litLongest;
    /// The hands throw on a common beat: its period once seen (0 before), from the throws seen.
    double beat() const;
    /// A tap for a throw not seen yet, on the beat, where the arc of a loaded hand will be; empty if none.
    Gesture anticipate();
    std::vector<double> throws;
    /// By hand, the beat a tap was sent ahead for.
    std::map<int, double> sentAhead;
    /// When each circle (by its item) was first seen lit, game time.
    std::map<const void*, double> litSince;
    /// Items already tapped, by when: not tapped again unless seen still lit after it.
    std::map<const void*, double> tapped;
};
