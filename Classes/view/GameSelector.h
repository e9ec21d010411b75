// The game selector: the games of the table as tiles on swiped pages of six, the entry notices, and the
// start of the chosen game.
#pragma once

#include <vector>

#include "engine/containers.h"
#include "engine/geometry.h"
#include "view/PagedView.h"

namespace zen {
class Scene;
class Touch;
}  // namespace zen
class CheckPoint;

class GameSelector : public PagedView {
  public:
    /// Pages turn in 0.6 s and stop the moves they were running.
    GameSelector();
    /// A new scene holding a new selector (autoreleased); callers cross-fade to it in 0.3 s.
    static zen::Scene* createScene();
    static GameSelector* create();
    bool init() override;
    ~GameSelector() override;

    /// Back to the main menu.
    void onBtnBack(void* data);
    /// To the shop, which returns here.
    void onBtnShop(void* data);
    /// The touch lies on the tile's picture.
    bool onTouch(CheckPoint* tile, zen::Touch* touch);
    /// Starts game `id` when its scene exists; false (nothing changes) when it cannot start.
    bool toCheckPoint(int id);
    /// Adds the extra sprite sheets game `id` needs.
    static void loadRes(int id);
    /// Drops the extra sheets of every game.
    static void releaseAllRes();
    /// The scene of game `id` after the steps of a start from here (check point recorded, music
    /// stopped, sheets loaded), or null when that game's scene does not exist.
    static zen::Scene* createGameScene(int id);
    /// True when game `id` can be started.
    static bool hasGameScene(int id);

    /// Entry notices: the pass-level text, the review request and the two stage notices.
    void showPassHint();
    void showRevalueHint();
    void onRevalueHint();
    void showAddChristmasHint();
    void doAddChristmasHint();
    void showOpenChristmasHint();
    void doOpenChristmasHint();

    void onEntryTransitionFinished() override;
    void onExitTransitionStarted() override;
    void onTouchesBegan(const std::vector<zen::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<zen::Touch*>& touches) override;
    void onTouchesCancelled(const std::vector<zen::Touch*>& touches) override;

    /// The game whose tile the current touch went down on, or -1.
    int getSelectedId() const { return selectedId; }

  private:
    using Step = void (GameSelector::*)();
    void startTask(float delay, Step step);
    void touchEnded(zen::Touch* touch);
    /// True (and `step` runs again once the confirm dialog has gone) while the dialog is up: a notice
    /// never takes over a question or notice already on screen, and stays due until it has shown.
    bool waitForDiag(Step step);
    /// Runs the steps waiting for the dialog once it is free (every frame while some wait).
    void doAfterDiag(float dt);

    zen::ObjectArray<CheckPoint>* checkPoints = nullptr;  // retained
    int selectedId = -1;
    std::vector<Step> afterDiag;  // notices waiting for the confirm dialog, in order
    // Set once the scene starts leaving: notices still on their way are dropped with it.
    bool leaving = false;
};
