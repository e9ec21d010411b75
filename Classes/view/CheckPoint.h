// One tile of the game selector: the game's picture, its lock, the level as stars and the best score.
#pragma once

#include "engine/geometry.h"
#include "engine/node.h"

class CheckPoint : public zen::Node {
  public:
    /// The tile of check point `id` (a game of the table, or a locked placeholder) centred at `position` on
    /// its page (autoreleased).
    static CheckPoint* create(int id, zen::Vec2 position);
    /// The plain init() stays callable beside the overloads below.
    using zen::Node::init;
    bool init(int id, zen::Vec2 position);

    /// Reads opened, stars and score for `id` from the progress store.
    void initData(int id);
    /// Draws the picture, the lock, the stars and the score.
    void initLevel();

    int getCheckPointId() const { return checkPointId; }
    bool isOpened() const { return opened; }
    int getStarCount() const { return starCount; }
    int getScore() const { return score; }

    void describe(Json::Value& out) const override;

  private:
    int checkPointId = 0;
    int starCount = 0;
    int score = 0;
    bool opened = false;
};
