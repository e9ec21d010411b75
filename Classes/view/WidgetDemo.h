// A sample scene (`zorvant --start demo`) that shows every widget and modal dialog to try by hand.
#pragma once

#include <string>

#include "BaseLayer.h"

class CountDown;
class CutSprite;
class ProgressBar;

namespace zen {
class Label;
class Scene;
}  // namespace zen

class WidgetDemo : public BaseLayer {
  public:
    /// The demo layer in a scene of its own (autoreleased).
    static zen::Scene* createScene();
    static WidgetDemo* create();
    bool init() override;

    void onBtnConfirmTwo(void* data);
    void onBtnConfirmOne(void* data);
    void onBtnHint(void* data);
    void onBtnWaiting(void* data);
    void onBtnShare(void* data);
    /// data is the number of seconds to take away (negative: to add).
    void onBtnReduce(void* data);
    void onBtnClock(void* data);
    /// data is the amount to add to the bar.
    void onBtnProgress(void* data);
    void onBtnCycle(void* data);

    /// The line at the top telling what the last callback was.
    const std::string& getStatus() const { return status; }

  private:
    void initDialogRow();
    void initClock();
    void initBar();
    void initCutSprite();
    /// A button drawn at `scale` with a caption under it.
    void addDemoButton(const char* frame, const char* pressed, const char* caption,
                       void (WidgetDemo::*handler)(void*), zen::Vec2 position, float scale,
                       void* data = nullptr);
    void setStatus(const std::string& text);

    void doConfirmed();
    void doClosed();
    void doShared();
    void doTimeUp();
    void doHideWaiting(float dt);

    zen::Label* statusLabel = nullptr;  // child
    CountDown* clock = nullptr;         // child
    ProgressBar* bar = nullptr;         // child
    zen::Label* barLabel = nullptr;     // child
    std::string status;
    bool clockRunning = false;
};
