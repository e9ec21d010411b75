// The template game: stars and rocks fall; the player drags the basket under the stars and away from
// the rocks, and wins on catching the level's number of stars before the clock runs out. Small as it
// is, it has everything a game needs: its scene on BaseGame, its level rows read through the table of
// games, its own pictures (tools/assetgen/games/starfall.py), a drag, its bot (autoplay/starfall/) and
// its definition, the one line that adds it to the table. Copy this folder to start a new game.
#pragma once

#include <vector>

#include "view/game/BaseGame.h"

namespace zen {
class Label;
class Scene;
class Sprite;
class Touch;
}  // namespace zen

class StarfallLevel;

class StarfallGame : public BaseGame {
  public:
    using BaseGame::init;
    /// Its check point id in the table of games.
    static constexpr int ID = 8;
    /// The teaching hint, in both languages.
    static const char* const HINT_ENGLISH;
    static const char* const HINT_CHINESE;
    /// The background: what the bot knows the game by.
    static const char* const BACKGROUND;
    /// Height of the basket's rim; a falling thing is caught there.
    static constexpr float BASKET_Y = 92;
    /// A falling thing starts at least this far from the basket: standing still catches nothing.
    static constexpr float SPAWN_CLEARANCE = 110;

    static zen::Scene* createScene();
    static StarfallGame* create();
    bool init() override;

    /// The basket follows the finger's moves (only the moves: a lift adds no step).
    void onTouchesMoved(const std::vector<zen::Touch*>& touches) override;
    /// The Zorvant skill: the basket widens for a while.
    void onBtnUseSkill(MagicInfo* skill) override;

    /// A falling star (or rock) joins the field where it is.
    void addFalling(zen::Sprite* thing, bool rock);
    int getCaught() const { return caught; }
    zen::Sprite* getBasket() const { return basket; }

  protected:
    int getGameId() const override { return ID; }
    void onStartPlay() override;
    void onRoundEnd(bool hasWon) override;

  private:
    void doSpawn(float dt);
    void doFall(float dt);
    /// A falling thing reached the basket's rim: caught when over the basket.
    void land(zen::Sprite* thing);
    void showCaught();
    float reach() const;

    StarfallLevel* levelData = nullptr;
    zen::Sprite* basket = nullptr;
    zen::Label* caughtLabel = nullptr;
    std::vector<zen::Sprite*> falling;
    int caught = 0;
    bool wide = false;
};
