// The game scene's HUD and the feedback of play.
#include "view/game/GameHud.h"

#include <cstdio>

#include "common/Burst.h"
#include "common/Button.h"
#include "common/CoinFlight.h"
#include "common/CountDown.h"
#include "common/CountUp.h"
#include "common/NumberPlate.h"
#include "common/PopLabel.h"
#include "common/Singleton.h"
#include "common/TextOutline.h"
#include "engine/actions_composite.h"
#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "view/data/Lang.h"
#include "view/data/MagicInfo.h"
#include "view/game/BaseGame.h"

namespace {

// Builds the buttons, the clock and the coin counter as children of the game layer, and answers
// the events of play with bursts, pops, springs and sounds. Presses go straight to BaseGame's
// handlers; the numbers shown come in as arguments or from a skill's MagicInfo. Bursts and pops
// ask one shared FeedbackSpace for their spot, and pops also claim theirs, so that pops of the
// same frame keep apart. Once the round is over the feedback is still drawn, but without its
// sounds.
const char* const kNumberFont = "fonts/hylxtj.ttf";
const zen::Color3 kRed(255, 0, 0);
// The tally's lines carry the tags 1 to 3; names and values are read at the tag minus one.
const int kTallyLines = 3;

SoundUtils* sound() {
    return Singleton<SoundUtils>::instance();
}

}  // namespace

GameHud::GameHud(BaseGame& owner) : game(owner), space(owner) {}

Button* GameHud::makeButton(const char* rest, const char* pressed, BaseGame* target,
                            void (BaseGame::*handler)(void*), void* data) {
    return Button::createButton(rest, pressed, target, static_cast<BtnCallback>(handler), data);
}

void GameHud::buildPauseBtn() {
    pauseBtn = makeButton("gameui/pause_01.png", "gameui/pause_02.png", &game, &BaseGame::onBtnPause);
    if (!pauseBtn) return;
    zen::Size size = pauseBtn->getContentSize();
    pauseBtn->setPosition(size.width / 2 + 10, size.height / 2 + 10);
    game.addChild(pauseBtn, BaseGame::HUD_Z, BaseGame::PAUSE_BTN_TAG);
}

void GameHud::build(MagicInfo* zorvantSkill, MagicInfo* sexyLadySkill) {
    // The skill buttons come first because the loop below looks up the count labels made with
    // them.
    initSkillBtns(zorvantSkill, sexyLadySkill);
    initClock();
    if (clock) markNumber(clock->getLabel());
    for (Button* button : {zorvantBtn, sexyLadyBtn}) {
        if (!button) continue;
        for (int tag : {MAGIC_ZORVANT, MAGIC_SEXYLADY}) {
            auto* count = dynamic_cast<zen::Label*>(button->getChildByTag(tag));
            // A button gets one count label, under its own skill's tag, so the lookup with the
            // other skill's tag is expected to find none.
            if (!count) continue;
            markNumber(count);
            NumberPlate::attach(count);
        }
    }
    initCoinLabel();
}

void GameHud::initSkillBtns(MagicInfo* zorvantSkill, MagicInfo* sexyLadySkill) {
    const float H = game.getWinSize().height;
    zorvantBtn = makeButton("gameui/zorvant_01.png", "gameui/zorvant_02.png", &game, &BaseGame::onBtnSkill,
                            zorvantSkill);
    sexyLadyBtn = makeButton("gameui/sexylady_01.png", "gameui/sexylady_02.png", &game, &BaseGame::onBtnSkill,
                             sexyLadySkill);
    struct Slot {
        Button* button;
        MagicInfo* skill;
        int labelTag;
    };
    const Slot slots[] = {{zorvantBtn, zorvantSkill, MAGIC_ZORVANT},
                          {sexyLadyBtn, sexyLadySkill, MAGIC_SEXYLADY}};
    zen::Vec2 position;
    for (const Slot& slot : slots) {
        if (!slot.button) continue;
        zen::Size size = slot.button->getContentSize();
        if (slot.button == zorvantBtn) {
            position = zen::Vec2(size.width / 2 + 10, H / 2 + size.height / 2);
        } else {
            // The second button hangs under the first with a gap of 15 when both have the same
            // height. With H 320 and buttons 60 high, the centres are at 160 + 30 = 190 and 190 -
            // 60 - 15 = 115. Without the first button it takes the upper place itself.
            position = zen::Vec2(
                zorvantBtn ? zorvantBtn->getPositionX() : size.width / 2 + 10,
                (zorvantBtn ? zorvantBtn->getPositionY() : H / 2 + size.height / 2) - size.height - 15);
        }
        slot.button->setPosition(position);
        game.addChild(slot.button, BaseGame::HUD_Z);
        // "x5" is a sample to measure the position by; showSkillCount() writes the real count for
        // an owned skill, and without a skill the whole button is hidden.
        zen::Label* count = zen::Label::create("x5", kNumberFont, 25);
        count->setColor(kRed);
        count->setPosition(size.width + count->getContentSize().width / 2 + 5, size.height / 2);
        // The label must hang on the button under this tag before showSkillCount() runs, which
        // finds it by the skill's id.
        slot.button->addChild(count, 0, slot.labelTag);
        if (slot.skill)
            showSkillCount(slot.skill);
        else
            slot.button->setVisible(false);
    }
}

void GameHud::initClock() {
    clock = CountDown::create("gameui/watch.png", 120);
    if (!clock) return;
    const zen::Size win = game.getWinSize();
    zen::Size size = clock->getContentSize();
    clock->setPosition(win.width - size.width / 2 - 15, win.height - size.height / 2 - 10);
    game.addChild(clock, BaseGame::HUD_Z);
}

void GameHud::initCoinLabel() {
    // The round's coins, at the top in the middle, on a plate with the coin's icon.
    const zen::Size win = game.getWinSize();
    coinLabel = zen::Label::create("0", kNumberFont, 20);
    coinLabel->setColor(zen::Color3(255, 214, 40));
    // Anchored at its left edge, the number grows to the right as digits are added, and the icon
    // on its left stays in place.
    coinLabel->setAnchorPoint(zen::Vec2(0, 0.5f));
    coinLabel->setPosition(win.width / 2 - 2, win.height - 16);
    markNumber(coinLabel, coinflight::FRAME);
    // The left reach takes in the icon. numberBoxes() widens its box by the same reach, so
    // feedback keeps off the icon as well.
    if (NumberPlate* plate = NumberPlate::attach(coinLabel)) plate->setLeftReach(26);
    game.addChild(coinLabel, BaseGame::HUD_Z);
}

void GameHud::markTallyNumbers(zen::Layer* tally) {
    if (!tally) return;
    for (int tag = 1; tag <= kTallyLines; ++tag)
        markNumber(dynamic_cast<zen::Label*>(tally->getChildByTag(tag)));
}

// A skill that isSkillZorvant() refuses is taken for the other one, so callers must pass one of
// the two skills.
Button* GameHud::skillButton(MagicInfo* skill) const {
    return BaseGame::isSkillZorvant(skill) ? zorvantBtn : sexyLadyBtn;
}

// The shift is relative: repeated calls add up, and the opposite `dy` undoes one.
void GameHud::moveSkillButtons(float dy) {
    for (Button* button : {zorvantBtn, sexyLadyBtn})
        if (button) button->setPositionY(button->getPositionY() + dy);
}

void GameHud::setEnabled(bool enabled) {
    for (Button* button : {pauseBtn, zorvantBtn, sexyLadyBtn}) {
        if (!button) continue;
        button->setEnable(enabled);
        // A finger held on a button while the game pauses or ends must not fire it later.
        if (!enabled) button->cancelPress();
    }
}

void GameHud::showSkillCount(MagicInfo* skill) {
    Button* button = skillButton(skill);
    // The cast is unchecked and relies on initSkillBtns() having put a label under the tag equal
    // to the skill's id.
    auto* label = button ? static_cast<zen::Label*>(button->getChildByTag(skill->getId())) : nullptr;
    if (!label) return;
    char text[32];
    std::snprintf(text, sizeof text, "x%d", skill->count);
    label->setString(text);
}

void GameHud::hideSkill(MagicInfo* skill) {
    Button* button = skillButton(skill);
    if (!button) return;
    button->setVisible(false);
    // The data was this skill's pointer; clearing it keeps the hidden button from holding on to a
    // skill that has left the store.
    button->setBtnData(nullptr);
}

void GameHud::showClockChange(int seconds) {
    if (!clock) return;
    char text[16];
    // The sign is always written: 10 gives "+10" and -10 gives "-10".
    std::snprintf(text, sizeof text, "%+d", seconds);
    zen::Label* label = zen::Label::create(text, kNumberFont, 25);
    label->setColor(seconds > 0 ? zen::Color3(40, 200, 60) : kRed);
    markNumber(label);
    const zen::Vec2 at = clock->getPosition();
    label->setPosition(at.x, at.y - clock->getContentSize().height / 2 - 10);
    game.addChild(label, BaseGame::HUD_Z);
    // Rise and fade run together for one second, and only then does the last step remove the
    // label, so no caller has to keep track of it.
    label->runAction(zen::Sequence::create(
        {zen::Spawn::create({zen::MoveBy::create(1.0f, zen::Vec2(0, 30)), zen::FadeOut::create(1.0f)}),
         zen::Call::create([](zen::Node* node) {
             // The label runs the action that calls us: it stays alive until the frame ends.
             node->retain();
             // The autorelease pays back the retain() above later, so the removal below gives up
             // the parent's hold without destroying the label in the middle of its own action.
             node->autorelease();
             node->removeFromParent(true);
         })}));
}

void GameHud::flyCoin(zen::Node* coin, int count) {
    if (!coin || !coinLabel) return;
    const zen::Size size = coin->getContentSize();
    // Start and end are worked out as plain points now, so the flight is not handed the picked
    // node and does not follow it.
    const zen::Vec2 from = coin->convertToWorldSpace(zen::Vec2(size.width / 2, size.height / 2));
    // The target lies 12 points left of the number's left edge, at half its height, where the icon
    // is.
    const zen::Vec2 to =
        coinLabel->convertToWorldSpace(zen::Vec2(-12, coinLabel->getContentSize().height / 2));
    // The callback captures the label and the count by value, not this HUD. The counter therefore
    // shows the count given at the pick, and only when the coin arrives.
    zen::Label* label = coinLabel;
    // Under the numbers, as the bursts: it goes into the counter and never hides one on its way.
    coinflight::fly(&game, from, to, BaseGame::HUD_Z - 1, [label, count]() {
        char text[16];
        std::snprintf(text, sizeof text, "%d", count);
        label->setString(text);
        pop::bounce(label);
    });
}

namespace {

// How far a pop rises, and how much it grows at its spring.
constexpr float kPopRise = 30;
constexpr float kPopGrowth = 1.15f;

}  // namespace

// The pop is made at the wanted point first, because its size is known only from the finished
// label, and is then moved to the clear spot. That spot is in world points but is set as a
// position on the game layer, so the layer must sit unscaled at the origin.
void GameHud::popClear(zen::Vec2 at, const char* text, zen::Color3 colour, float fontSize) {
    zen::Label* label = pop::popText(&game, at, BaseGame::HUD_Z - 1, text, colour, fontSize);
    if (!label) return;
    const zen::Size size = label->getContentSize();
    // Half the size at the top of the spring, plus 2 points of margin: a label of 40 x 24 gives 40
    // * 1.15 / 2 + 2 = 25 by 15.8.
    const zen::Size half(size.width * kPopGrowth / 2 + 2, size.height * kPopGrowth / 2 + 2);
    const zen::Vec2 clear = space.place(at, half, kPopRise);
    label->setPosition(clear);
    // The claim uses the same half size and rise as the search, so it covers the pop's whole way
    // up, not just its start.
    space.claim(FeedbackSpace::reach(clear, half, kPopRise));
}

// The burst's spot is searched with a half size of 56, its radius of 46 plus 10 for the sparks.
// The burst claims nothing, so the pop may lie over it.
void GameHud::playHit(zen::Vec2 at, zen::Node* counter, int points) {
    // The sparks reach the radius with their own size on top.
    Burst::play(&game, space.place(at, zen::Size(56, 56)), BaseGame::HUD_Z - 1, zen::Color3(255, 170, 40), 12,
                46);
    // After the round's jingle a late landing stays quiet.
    if (!game.isOver()) sound()->playActionEffect(SOUND_HIT);
    pop::bounce(counter);
    // With no points the burst, the sound and the spring remain, and only the pop is left out.
    if (points <= 0) return;
    char text[16];
    std::snprintf(text, sizeof text, "+%d", points);
    // The pop is asked for 26 points above the hit. One point gives a yellow "+1" at size 24,
    // three points a larger pink "+3" at size 30.
    popClear(zen::Vec2(at.x, at.y + 26), text,
             points > 1 ? zen::Color3(255, 90, 200) : zen::Color3(255, 230, 60), points > 1 ? 30.0f : 24.0f);
}

// As for a hit, the half size of 38 is the burst's radius of 28 plus 10. The pop needs both a
// counter to sit over and a text; without either, the puff and the sound are all that shows.
void GameHud::playMiss(zen::Vec2 at, zen::Node* counter, const char* popText, ACTION_SOUND effect) {
    Burst::play(&game, space.place(at, zen::Size(38, 38)), BaseGame::HUD_Z - 1, zen::Color3(200, 210, 230), 7,
                28);
    pop::bounce(counter);
    if (counter && popText) {
        const zen::Size size = counter->getContentSize();
        // The wanted spot is the middle of the counter's top edge; popClear() moves the pop away
        // if it would cover a number there, such as a counter on a plate.
        popClear(counter->convertToWorldSpace(zen::Vec2(size.width / 2, size.height)), popText,
                 zen::Color3(255, 60, 60));
    }
    if (!game.isOver()) sound()->playActionEffect(effect);
}

void GameHud::playThrow(zen::Node* counter) {
    pop::bounce(counter);
    if (!game.isOver()) sound()->playActionEffect(SOUND_THROW);
}

void GameHud::markNumber(zen::Label* label, const char* iconFrame) {
    // Where no rim is attached, the label gets no plate from here either.
    if (!TextOutline::attach(label, iconFrame)) return;
    // A light number sits on a dark plate as well: a rim alone reads on a dark ground, not on the
    // curtains, the stage or the sky behind it. A dark number (the clock's) has a light ground until it
    // turns red.
    NumberPlate* plate = NumberPlate::attach(label);
    plate->setOnlyUnderLight(true);
    if (iconFrame) plate->setLeftReach(26);
}

std::string GameHud::formatTallyLine(const char* name, int value) {
    char buffer[128];
    // The language's format must take a string and then an int, in that order. A longer line is
    // cut to 127 bytes.
    std::snprintf(buffer, sizeof buffer, Lang::r_l_game_p_p, name, value);
    return buffer;
}

// `tally` must not be null, and `values` holds the seconds, the score and the coins in the order
// of the lines.
void GameHud::celebrateTally(zen::Layer* tally, const int values[3], bool levelPassed) {
    const char* names[] = {Lang::r_l_time, Lang::r_l_score, Lang::r_l_coin};
    // The panel has slid in after 0.3 s; then each line counts up in turn. The labels say their numbers
    // at once; what counts is a twin drawn over them.
    for (int i = 0; i < kTallyLines; ++i) {
        auto* line = dynamic_cast<zen::Label*>(tally->getChildByTag(i + 1));
        if (!line) continue;
        // The formatter outlives this call, so it captures the text pointer itself and not the
        // local array.
        const char* name = names[i];
        CountUp::overLabel(line, 0.3f + 0.35f * static_cast<float>(i), 0.6f, 0, values[i],
                           [name](int value) { return formatTallyLine(name, value); });
    }
    // Sparks round the panel, one burst after another, all in the dialog so they slide with it.
    const zen::Size win = game.getWinSize();
    // A dialog's content is laid out between H and 2H, so the panel's middle is at 1.5 H in the
    // dialog's own points.
    const zen::Vec2 centre(win.width / 2, 1.5f * win.height);
    const zen::Vec2 spots[] = {{-130, 70}, {130, 70},  {-150, -40}, {150, -40},
                               {0, 105},   {-90, -90}, {90, -90}};
    const zen::Color3 tints[] = {{255, 210, 40}, {255, 90, 120}, {120, 220, 255}, {140, 255, 120}};
    // A passed level gets a second round over the seven spots. The last burst then starts at 0.3 +
    // 0.18 * 13 = 2.64 s, otherwise at 1.38 s.
    const int bursts = levelPassed ? 14 : 7;
    for (int k = 0; k < bursts; ++k) {
        // The second round sits 20 points higher. With seven spots and four tints it also changes
        // colour: spot 0 has tint 0 at k = 0 and tint 3 at k = 7.
        const zen::Vec2 at(centre.x + spots[k % 7].x, centre.y + spots[k % 7].y + (k >= 7 ? 20.0f : 0.0f));
        const zen::Color3 tint = tints[k % 4];
        tally->runAction(zen::Sequence::create(
            {zen::Delay::create(0.3f + 0.18f * static_cast<float>(k)),
             zen::Call::create([tally, at, tint]() { Burst::play(tally, at, 5, tint, 14, 60); })}));
    }
    // The title springs.
    for (zen::Node* child : tally->getChildren()) {
        auto* title = dynamic_cast<zen::Sprite*>(child);
        // The title is known only by the first ten characters of its frame name, so any sprite
        // directly on the dialog whose frame starts this way springs too.
        if (!title || title->getFrameName().compare(0, 10, "gameui/win") != 0) continue;
        // Only actions are started here and their work waits 0.3 s, so the list of children does
        // not change while the loop walks it.
        title->runAction(zen::Sequence::create(
            {zen::Delay::create(0.3f), zen::Call::create([title]() { pop::bounce(title); })}));
    }
}
