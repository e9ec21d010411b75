// The bot of game 7: it watches the items fly, learns the arcs the hands throw along (the same from
// one throw to the next, as a practised player knows them), and taps each lit circle where its item will
// be, the one closest to leaving its window first.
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
        /// Where the track was at `elapsed` seconds from its start (the last point past its end).
        zen::Vec2 at(double elapsed) const;
    };
    /// Where the item will be `ahead` seconds after the latest sight.
    zen::Vec2 predict(const Track& track, double ahead) const;

    std::map<const void*, Track> flying;
    /// Whole flights seen, newest last (a few per hand are enough).
    std::vector<Track> learned;
    /// When each circle (by its item) was first seen lit, game time.
    std::map<const void*, double> litSince;
    /// Items already tapped, not to be tapped again while their burst shows.
    std::map<const void*, double> tapped;
};
