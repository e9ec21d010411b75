// The fixture of the game's scene tests: the headless host of EngineHarness with the real app on it,
// a save record prepared through the progress store's own operations, `--start`-style entry, and
// readers for the host part's state and the stored record.
#pragma once

#include <json/value.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AppShell.h"
#include "support/engine_harness.h"

class GameInfo;
class HostPartStandIn;

/// A change to the progress store made before the app starts; see the record helpers below.
using RecordEdit = std::function<void(GameInfo&)>;

/// Record helpers: each goes through GameInfo's operations, as play would.
namespace records {
/// Gold to this amount.
RecordEdit gold(int amount);
/// Wins game 5 `times` times in a row from the current level (level up, stages, pass hint).
RecordEdit levelsPassed(int times);
/// The game level set directly, without a pass hint.
RecordEdit gameLevel(int level);
/// The stage-added notice state (3: the new-stage notice is due).
RecordEdit stageAddedState(int state);
/// Whether the menu's review badge is due (false: its timer was just restarted).
RecordEdit reviewTimeDue(bool due);
/// Whether the menu's more-games badge is due.
RecordEdit moreTimeDue(bool due);
/// `count` uses of item `id` bought (added to any owned ones).
RecordEdit owned(int id, int count);
/// Wins game `game` at the level it is played now with `score`.
RecordEdit won(int game, int score);
}  // namespace records

class GameHarness : public EngineHarness {
  protected:
    void SetUp() override;
    void TearDown() override;

    /// Writes a save record: the defaults of a first start, then each edit, then saveData. Call
    /// before boot(); later calls build on the record written before.
    void prepareRecord(std::initializer_list<RecordEdit> edits);
    /// Creates the app and runs its launch (the launch scene is running afterwards; no frame ran).
    void boot();
    /// Like `zorvant --start NAME` right after boot(): the launch's loading, then the named scene,
    /// which is on screen after one frame. `afterLoading` changes the store between the loading and
    /// that frame (e.g. the check point last played, which the record does not keep). False for an
    /// unknown name.
    bool startAt(const std::string& name, const RecordEdit& afterLoading = nullptr);
    /// boot(), then frames until the menu's entry fade has finished.
    void bootToMenu();
    /// Frames until no transition runs (at most `limitSeconds`).
    void settle(float limitSeconds = 3);

    AppShell& app() { return *shell; }
    /// The progress store of the running app.
    GameInfo& store();
    /// The host part's stand-in of the running app.
    HostPartStandIn& host();
    std::string banner();
    bool interstitialShown();
    bool loadingShown();
    int storeOpens();

    /// Where the shared confirm dialog's buttons are on screen once it has slid in: confirm and close
    /// (the two-button form) and the corner close button (the one-button form).
    zen::Vec2 confirmButtonPoint() const;
    zen::Vec2 closeButtonPoint() const;
    zen::Vec2 cornerCloseButtonPoint() const;
    /// Taps the corner close button and runs until the dialog has gone (its callback has run).
    void closeOneButtonDialog();

    /// The stored record's JSON document, or null when there is none or its digest does not match.
    Json::Value savedRecord() const;
    /// The saved "gameInfo" member (null when there is no valid record).
    Json::Value savedGameInfo() const { return savedRecord()["gameInfo"]; }
    /// The saved count of item `id`, or 0 when it is not in the record.
    int savedItemCount(int id) const;
    /// The stored "data" text exactly as written (to tell whether a save happened).
    std::string storedData() const;

    /// The scene on its way in during a transition, else the running scene.
    zen::Scene* currentScene() const;
    /// The first node of class T in currentScene(), or null.
    template <class T>
    T* find() const {
        std::vector<T*> all = nodesOfType<T>(currentScene());
        return all.empty() ? nullptr : all.front();
    }
    /// Every node of class T in currentScene().
    template <class T>
    std::vector<T*> findAll() const {
        return nodesOfType<T>(currentScene());
    }
    /// The type name of the running scene's first layer ("" when none), e.g. "MenuView".
    std::string sceneLayerType() const;

  private:
    std::unique_ptr<AppShell> shell;
};
