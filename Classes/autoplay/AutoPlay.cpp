// Autoplay: the hint is tapped away, the game on screen is played by its bot, the dialogs end it.
#include "autoplay/AutoPlay.h"

#include "engine/director.h"
#include "engine/host/host_hooks.h"
#include "engine/scene.h"
#include "view/HintDiag.h"
#include "view/data/GameDef.h"
#include "view/game/BaseGame.h"

namespace {

// A dismissing tap is repeated at most this often while the hint stays up (it slides out first).
const unsigned long long kHintTapFrames = 15;

// Looks only at the scene's direct children, which is where BaseLayer::sceneWith puts a screen's
// layer; a game nested deeper would not be found.
BaseGame* findGame(zen::Scene* scene) {
    for (zen::Node* child : scene->getChildren())
        if (auto* game = dynamic_cast<BaseGame*>(child)) return game;
    return nullptr;
}

std::vector<const GameDef*> everyGame() {
    std::vector<const GameDef*> games;
    for (const GameDef& game : gameTable()) games.push_back(&game);
    return games;
}

}  // namespace

AutoPlay::AutoPlay(float reactionSeconds, float skill) : AutoPlay(everyGame(), reactionSeconds, skill) {}

// Null entries and games without a bot are skipped, so positions in bots need not match those in
// games.
AutoPlay::AutoPlay(const std::vector<const GameDef*>& games, float reactionSeconds, float skill) {
    for (const GameDef* game : games) {
        std::unique_ptr<AutoPlayer> bot = game ? makeBot(*game) : nullptr;
        if (!bot) continue;
        bot->setReactionTime(reactionSeconds);
        bot->setSkill(skill);
        bots.push_back(std::move(bot));
    }
}

std::unique_ptr<AutoPlayer> AutoPlay::makeBot(const GameDef& game) {
    if (!game.createBot) return nullptr;
    std::unique_ptr<AutoPlayer> bot = game.createBot();
    if (bot) bot->setGamePicture(game.botPicture);
    return bot;
}

AutoPlay::~AutoPlay() = default;

void AutoPlay::setTies(std::uint64_t ties) {
    for (auto& bot : bots) bot->setTies(ties);
}

void AutoPlay::install() {
    zen::HostHooks::shared().setAutoplayHandler([] {
        // The options are read when the host runs this handler, not when install() is called.
        const zen::HostOptions& options = zen::HostHooks::shared().getOptions();
        auto player = std::make_shared<AutoPlay>(options.botReaction, options.botSkill);
        // The captured shared pointer keeps the player alive after the outer handler returns.
        zen::HostHooks::shared().addFrameHandler([player] { player->step(); });
    });
}

std::vector<BotTouch> AutoPlay::touchesFor(zen::Scene* scene) {
    zen::Director& director = zen::Director::shared();
    if (!scene || director.isInTransition()) return {};
    // Only a game shows the hint; asking for the dialog earlier would build it before its sheet is loaded.
    BaseGame* game = findGame(scene);
    if (!game) return {};
    HintDiag* hint = HintDiag::sharedDiag();
    if (hint->isShow()) {
        // While the hint shows, no bot gets a turn. A tap goes out only on frame counts divisible
        // by 15, so a hint that appears at frame 31 is first tapped at frame 45.
        if (hint->getParent() != scene || director.getFrameCount() % kHintTapFrames != 0) return {};
        const zen::Vec2 centre(director.getWinSize().width / 2, director.getWinSize().height / 2);
        // Both phases go out in the same frame, so the tap is complete and no finger stays down.
        return {{zen::TouchPhase::BEGAN, BotFingers::HINT, centre},
                {zen::TouchPhase::ENDED, BotFingers::HINT, centre}};
    }
    if (game->isOver() || game->isPaused()) return {};
    // The first bot that accepts the scene supplies the touches, even if its list is empty; later
    // bots are not asked.
    for (auto& bot : bots)
        if (bot->canPlay(scene)) return bot->touchesFor(scene);
    return {};
}

void AutoPlay::step() {
    deliver(touchesFor(zen::Director::shared().getRunningScene()));
}

void AutoPlay::deliver(const std::vector<BotTouch>& touches) {
    zen::TouchDispatcher& dispatcher = zen::Director::shared().getTouchDispatcher();
    // One dispatch per touch keeps the list's order, so a finger's BEGAN arrives before its ENDED.
    for (const BotTouch& touch : touches) dispatcher.dispatch(touch.phase, {{touch.id, touch.point}});
}
