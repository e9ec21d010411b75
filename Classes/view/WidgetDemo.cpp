// The widget sample scene: a row of buttons opening each dialog, the clock with +/- buttons, the
// gauge with add buttons and a clipping sprite rising and sinking through its cut line.
#include "view/WidgetDemo.h"

#include <cstdint>
#include <cstdio>

#include "common/Button.h"
#include "common/CountDown.h"
#include "common/CutSprite.h"
#include "common/ProgressBar.h"
#include "engine/actions_composite.h"
#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/platform.h"
#include "engine/scene.h"
#include "engine/sprite_frame.h"
#include "view/ConfirmDiag.h"
#include "view/HintDiag.h"
#include "view/Waiting.h"
#include "view/WeiboDiag.h"

namespace {

// Builds a sample scene in which buttons drive the dialogs, the clock and the gauge, while a
// clipped sprite moves by itself. init loads the sheets, creates the status line and then sets up
// the widget groups. Presses arrive in the onBtn handlers, and the dialogs and the clock report
// back through the do... callbacks, which mostly write to the status line. The dialogs are shared
// instances, so a handler sets its callbacks again at each showing. The clock's start/stop button
// and its time-up callback share the clockRunning flag.
const char* const kFont = "fonts/hylxtj.ttf";
// The shared sheets (menus, dialogs, HUD) and the sheets of the gauge and the pop-up characters.
const char* const kSheets[] = {"game/gcommon.plist", "game/ui.plist",     "game/ui2.plist",
                               "game/ui3.plist",     "game/level1.plist", "game/level2.plist",
                               "game/level4.plist"};
// The dialog buttons are drawn a little smaller, the widget controls smaller still.
constexpr float kRowScale = 0.8f;
constexpr float kControlScale = 0.6f;
// The Waiting screen blocks every touch, so the demo takes it down by itself.
constexpr float kWaitingSeconds = 2.0f;

// The demo's own words, in the device language (it may run before the progress store has read it).
const char* tr(const char* english, const char* chinese) {
    zen::Platform* platform = zen::platform();
    // Without a platform object the English text is used.
    return platform && platform->isLanguageChinese() ? chinese : english;
}

// Stores the number in the pointer value itself, so the result must not be dereferenced. The
// handlers cast it back through intptr_t, which also keeps negative values such as -10.
void* amount(intptr_t value) {
    return reinterpret_cast<void*>(value);
}

// Captions are added at z-order 5, above the widgets at 1 and the cut line at 2.
zen::Label* addCaption(zen::Node* parent, const std::string& text, zen::Vec2 position, float size) {
    zen::Label* label = zen::Label::create(text, kFont, size);
    label->setPosition(position);
    parent->addChild(label, 5);
    return label;
}

}  // namespace

zen::Scene* WidgetDemo::createScene() {
    zen::Scene* scene = zen::Scene::create();
    // If the layer cannot be created, the caller still gets a scene, but an empty one.
    if (WidgetDemo* layer = WidgetDemo::create()) scene->addChild(layer);
    return scene;
}

WidgetDemo* WidgetDemo::create() {
    return zen::createAutoreleased<WidgetDemo>();
}

bool WidgetDemo::init() {
    // The sheets come first because the buttons, the gauge and the sprite below look up their
    // pictures by frame name.
    for (const char* sheet : kSheets) zen::FrameCache::shared().loadSheet(sheet);
    if (!BaseLayer::init()) return false;
    addChild(zen::ColorLayer::create(zen::Color4(40, 60, 90, 255)), -1);
    // Must exist before the first setStatus, which uses the label without a null check.
    statusLabel = addCaption(this, "", zen::Vec2(winSize.width / 2, winSize.height - 14), 14);
    setStatus(tr("Try the widgets; back key asks to exit", "试试这些控件；返回键询问是否退出"));
    initDialogRow();
    initClock();
    initBar();
    initCutSprite();
    return true;
}

void WidgetDemo::addDemoButton(const char* frame, const char* pressed, const char* caption,
                               void (WidgetDemo::*handler)(void*), zen::Vec2 position, float scale,
                               void* data) {
    // The cast turns a WidgetDemo member pointer into the button's general callback type. This
    // holds only because the target passed along is this WidgetDemo.
    Button* button = Button::createButton(frame, pressed, this, static_cast<BtnCallback>(handler), data);
    if (button) {
        button->setPosition(position);
        button->setScale(scale);
        addChild(button, 1);
    }
    // The caption sits 8 points below the button's scaled lower edge. A picture 50 high at scale
    // 0.8 gives 50 * 0.8 / 2 + 8 = 28 points below the centre; without a button the caption takes
    // the button's own place.
    const float below = button ? button->getContentSize().height * scale / 2 + 8 : 0;
    addCaption(this, caption, zen::Vec2(position.x, position.y - below), 11);
}

void WidgetDemo::initDialogRow() {
    const float y = winSize.height - 48;
    addDemoButton("gameui/confirm_01.png", "gameui/confirm_02.png",
                  tr("Confirm: 2 buttons", "确认框：两个按钮"), &WidgetDemo::onBtnConfirmTwo,
                  zen::Vec2(55, y), kRowScale);
    addDemoButton("gameui/close_01.png", "gameui/close_02.png", tr("Confirm: 1 button", "确认框：一个按钮"),
                  &WidgetDemo::onBtnConfirmOne, zen::Vec2(150, y), kRowScale);
    addDemoButton("gameui/continue_01.png", "gameui/continue_02.png", tr("Hint", "提示"),
                  &WidgetDemo::onBtnHint, zen::Vec2(240, y), kRowScale);
    addDemoButton("gameui/pause_01.png", "gameui/pause_02.png", tr("Waiting (2 s)", "等待（2秒）"),
                  &WidgetDemo::onBtnWaiting, zen::Vec2(330, y), kRowScale);
    addDemoButton("gameui/sina_01.png", "gameui/sina_02.png", tr("Share", "分享"), &WidgetDemo::onBtnShare,
                  zen::Vec2(425, y), kRowScale);
}

void WidgetDemo::initClock() {
    const zen::Vec2 centre(75, 160);
    clock = CountDown::create("gameui/watch.png", 30);
    if (clock) {
        clock->setPosition(centre);
        clock->setCallBack(this, ZEN_CALL(WidgetDemo::doTimeUp));
        addChild(clock, 1);
    }
    addCaption(this, tr("Clock (30 s)", "计时器（30秒）"), zen::Vec2(centre.x, centre.y + 48), 12);
    // The handler subtracts its data from the time left, so the "-10 s" button passes 10 and the
    // "+10 s" button passes -10.
    addDemoButton("gameui/retry_01.png", "gameui/retry_02.png", tr("-10 s", "-10秒"),
                  &WidgetDemo::onBtnReduce, zen::Vec2(centre.x - 35, 70), kControlScale, amount(10));
    addDemoButton("gameui/sexylady_01.png", "gameui/sexylady_02.png", tr("+10 s", "+10秒"),
                  &WidgetDemo::onBtnReduce, zen::Vec2(centre.x + 35, 70), kControlScale, amount(-10));
    addDemoButton("gameui/pause_01.png", "gameui/pause_02.png", tr("start/stop", "开始/停止"),
                  &WidgetDemo::onBtnClock, zen::Vec2(centre.x + 75, centre.y), kControlScale);
}

void WidgetDemo::initBar() {
    const zen::Vec2 centre(250, 150);
    bar = ProgressBar::create("strenthenIn.png", "strenthenOut.png");
    bar->setMaxProgress(30);
    bar->setIsAnimate(true);
    bar->setPosition(centre);
    addChild(bar, 1);
    barLabel = addCaption(this, "", zen::Vec2(centre.x, centre.y + 72), 12);
    addDemoButton("gameui/zorvant_01.png", "gameui/zorvant_02.png", "+1", &WidgetDemo::onBtnProgress,
                  zen::Vec2(centre.x - 45, 55), kControlScale, amount(1));
    addDemoButton("gameui/zorvant_01.png", "gameui/zorvant_02.png", "+5", &WidgetDemo::onBtnProgress,
                  zen::Vec2(centre.x, 55), kControlScale, amount(5));
    addDemoButton("gameui/retry_01.png", "gameui/retry_02.png", tr("cycle", "循环"), &WidgetDemo::onBtnCycle,
                  zen::Vec2(centre.x + 45, 55), kControlScale);
    // Adding 0 serves to fill the caption for the first time, so both the gauge and its label must
    // exist by now.
    onBtnProgress(amount(0));
}

void WidgetDemo::initCutSprite() {
    // The hole: its lower edge is the cut line; the sprite rises out of it and sinks back.
    const zen::Vec2 hole(405, 130);
    CutSprite* sprite = CutSprite::cutSpriteWithSpriteFrameName("zib_01.png");
    // A second picture is tried when the first is not found; with neither, the whole group is left
    // out.
    if (!sprite) sprite = CutSprite::cutSpriteWithSpriteFrameName("gold/gold_01.png");
    if (!sprite) return;
    sprite->setScale(kControlScale);
    const zen::Size picture = sprite->getContentSize();
    // The content size does not include the scale, so it is applied here. A picture of 100 x 80
    // becomes 60 x 48.
    const zen::Size size(picture.width * kControlScale, picture.height * kControlScale);
    sprite->setCutArea(hole, size);
    // The sprite starts one full height below the hole, entirely under the cut line. With a height
    // of 48 the hole spans y 106 to 154, and the sprite, centred at 82, spans 58 to 106.
    sprite->setPosition(hole.x, hole.y - size.height);
    addChild(sprite, 1);
    zen::ColorLayer* line = zen::ColorLayer::create(zen::Color4(255, 220, 0, 255), size.width + 40, 2);
    // The line is 2 points thick, so the extra -1 centres it on the hole's lower edge. It reaches
    // 20 points beyond the hole on either side.
    line->setPosition(hole.x - size.width / 2 - 20, hole.y - size.height / 2 - 1);
    addChild(line, 2);
    addCaption(this, tr("Clipping sprite", "裁剪精灵"), zen::Vec2(hole.x, hole.y + size.height / 2 + 14), 12);
    // One round takes 1 + 0.6 + 1 + 0.4 = 3 seconds and ends where the sprite started, so the
    // repeat shows no jump.
    sprite->runAction(zen::RepeatForever::create(zen::Sequence::create(
        {zen::MoveTo::create(1.0f, hole), zen::Delay::create(0.6f),
         zen::MoveTo::create(1.0f, zen::Vec2(hole.x, hole.y - size.height)), zen::Delay::create(0.4f)})));
}

void WidgetDemo::setStatus(const std::string& text) {
    status = text;
    statusLabel->setString(text);
}

void WidgetDemo::onBtnConfirmTwo(void*) {
    ConfirmDiag* diag = ConfirmDiag::sharedDiag();
    diag->show(tr("Two buttons: confirm calls back before sliding out.", "两个按钮：确认在滑出之前回调。"),
               true, 20);
    // Both confirm buttons use the same dialog, so each sets its own callback; otherwise the one
    // left by the other button would run.
    diag->setConfirmCallBack(this, ZEN_CALL(WidgetDemo::doConfirmed));
}

void WidgetDemo::onBtnConfirmOne(void*) {
    ConfirmDiag* diag = ConfirmDiag::sharedDiag();
    diag->show(tr("One button: closing calls back after it has gone.", "一个按钮：对话框消失后才回调。"),
               false, 20);
    diag->setConfirmCallBack(this, ZEN_CALL(WidgetDemo::doClosed));
}

void WidgetDemo::onBtnHint(void*) {
    HintDiag::sharedDiag()->show(
        tr("Touch anywhere to dismiss this hint.", "触摸任意处关闭提示。"), this,
        zen::Call::create([this]() { setStatus(tr("Hint follow-up ran", "提示的后续动作已运行")); }),
        GESTURE_TAP);
}

void WidgetDemo::onBtnWaiting(void*) {
    Waiting::sharedDiag()->show();
    // The timer belongs to this layer, since the waiting screen lets no touch through that could
    // end it.
    scheduleOnce(ZEN_TIMER(WidgetDemo::doHideWaiting), kWaitingSeconds);
}

void WidgetDemo::onBtnShare(void*) {
    WeiboDiag* diag = WeiboDiag::sharedDiag();
    diag->show(tr("Share with one of the two services.", "选择一个服务分享。"), false, 20);
    // Both share buttons report to the same method, so the status line does not tell which was
    // pressed.
    diag->setConfirmCallBack(this, ZEN_CALL(WidgetDemo::doShared));
    diag->setCancelCallBack(this, ZEN_CALL(WidgetDemo::doShared));
}

void WidgetDemo::onBtnReduce(void* data) {
    if (!clock) return;
    const int seconds = static_cast<int>(reinterpret_cast<intptr_t>(data));
    clock->reduceTime(seconds);
    // The sign alone picks the message, and the texts name a fixed 10 seconds. They must be
    // changed together with the amounts passed in initClock.
    setStatus(seconds > 0 ? tr("Took 10 s away", "减去10秒") : tr("Added 10 s", "增加10秒"));
}

void WidgetDemo::onBtnClock(void*) {
    if (!clock) return;
    if (clockRunning) {
        clock->stop();
    } else {
        // An expired clock is refilled to 30 seconds first; otherwise it would start with no time
        // left.
        if (clock->getTimeLeft() <= 0) clock->setTime(30);
        clock->start();
    }
    clockRunning = !clockRunning;
    setStatus(clockRunning ? tr("Clock running", "计时中") : tr("Clock stopped", "计时停止"));
}

void WidgetDemo::onBtnProgress(void* data) {
    bar->addProgress(static_cast<int>(reinterpret_cast<intptr_t>(data)));
    char text[64];
    // Both language versions must keep the two numbers and the suffix in this order, because they
    // share one argument list. snprintf cuts a longer text to fit the buffer.
    std::snprintf(text, sizeof text, tr("Gauge %d / %d%s", "能量条 %d / %d%s"), bar->getProgress(),
                  bar->getMaxProgress(), bar->getIsCycle() ? tr(" (cycles)", "（循环）") : "");
    barLabel->setString(text);
}

void WidgetDemo::onBtnCycle(void*) {
    bar->setIsCycle(!bar->getIsCycle());
    // Reads the flag just switched, so both settings are on together or off together. Adding 0
    // afterwards only redraws the caption with or without its suffix.
    bar->setIsCycleFromZero(bar->getIsCycle());
    onBtnProgress(amount(0));
}

void WidgetDemo::doConfirmed() {
    setStatus(tr("Confirmed (called before the slide-out)", "已确认（滑出前回调）"));
}

void WidgetDemo::doClosed() {
    setStatus(tr("Closed (called after the dialog had gone)", "已关闭（对话框消失后回调）"));
}

void WidgetDemo::doShared() {
    setStatus(tr("Share button pressed", "按下了分享按钮"));
}

void WidgetDemo::doTimeUp() {
    // The clock ran out by itself, so the flag is cleared here. Otherwise the next press of
    // start/stop would stop the clock instead of refilling and starting it.
    clockRunning = false;
    setStatus(tr("Time up", "时间到"));
}

void WidgetDemo::doHideWaiting(float) {
    Waiting::sharedDiag()->hide();
}
