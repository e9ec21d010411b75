// Autoplay: the hint is tapped away, the game on screen is played by its bot, the dialogs end it.
#include "autoplay/AutoPlay.h"

#include "GameTable.h"
#include "engine/director.h"
#include "engine/host/host_hooks.h"
#include "engine/scene.h"
#include "view/HintDiag.h"
#include "view/game/BaseGame.h"

namespace {

// A dismissing tap is repeated at most this often while the hint stays up (it slides out first).
const unsigned long long kHintTapFrames = 15;
const int kHintFinger = 92;

BaseGame* findGame(zen::Scene* scene) {
    for (zen::Node* child : scene->getChildren())
        if (auto* game = dynamic_cast<BaseGame*>(child)) return game;
    return nullptr;
}

}  // namespace

AutoPlay::AutoPlay(float reactionSeconds, float skill) : AutoPlay(allBots(), reactionSeconds, skill) {}

AutoPlay::AutoPlay(const std::vector<BotFactory>& factories, float reactionSeconds, float skill) {
    for (BotFactory make : factories) {
        if (!make) continue;
        std::unique_ptr<AutoPlayer> bot = make();
        if (!bot) continue;
        bot->setReactionTime(reactionSeconds);
        bot->setSkill(skill);
        bots.push_back(std::move(bot));
    }
}

std::vector<BotFactory> AutoPlay::allBots() {
    std::vector<BotFactory> factories;
    for (const GameEntry& entry : gameTable()) factories.push_back(entry.createBot);
    return factories;
}

AutoPlay::~AutoPlay() = default;

void AutoPlay::install() {
    zen::HostHooks::shared().setAutoplayHandler([] {
        const zen::HostOptions& options = zen::HostHooks::shared().getOptions();
        auto player = std::make_shared<AutoPlay>(options.botReaction, options.botSkill);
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
        if (hint->getParent() != scene || director.getFrameCount() % kHintTapFrames != 0) return {};
        const zen::Vec2 centre(director.getWinSize().width / 2, director.getWinSize().height / 2);
        return {{zen::TouchPhase::BEGAN, kHintFinger, centre}, {zen::TouchPhase::ENDED, kHintFinger, centre}};
    }
    if (game->isOver() || game->isPaused()) return {};
    for (auto& bot : bots)
        if (bot->canPlay(scene)) return bot->touchesFor(scene);
    return {};
}

void AutoPlay::step() {
    deliver(touchesFor(zen::Director::shared().getRunningScene()));
}

void AutoPlay::deliver(const std::vector<BotTouch>& touches) {
    zen::TouchDispatcher& dispatcher = zen::Director::shared().getTouchDispatcher();
    for (const BotTouch& touch : touches) dispatcher.dispatch(touch.phase, {{touch.id, touch.point}});
}
