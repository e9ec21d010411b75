// The hint dialog: a message that any touch dismisses, followed by an action run once it has gone
// (the teaching hint at the start of each game, which then starts play).
#pragma once

#include "view/ModalDiag.h"
#include "view/data/GameDef.h"

namespace zen {
class Action;
class Node;
class Sprite;
}  // namespace zen

class HintDiag : public ModalDiag {
  public:
    /// The single instance, created on first use; it lives for the whole process.
    static HintDiag* sharedDiag();
    bool init() override;
    ~HintDiag() override;

    /// Shows the text with `gesture` beside it; after the dialog is dismissed, `action` runs on `node`
    /// (both retained until then; either may be null for no follow-up). Ignored while shown.
    void show(const char* text, zen::Node* node, zen::Action* action, HINT_GESTURE gesture = GESTURE_OF_GAME);
    /// The gesture game `checkPoint` asks for in its definition; GESTURE_NONE for any other id.
    static HINT_GESTURE gestureOfGame(int checkPoint);
    /// The gesture on screen while shown (GESTURE_NONE when none).
    HINT_GESTURE getGesture() const { return gesture; }
    /// The animated finger (a child; null when its picture is missing).
    zen::Sprite* getFinger() const { return finger; }
    /// Slides out; the follow-up runs on the frame after the dialog has gone.
    void hide();
    bool isShow() const { return shown; }

    /// Any touch dismisses the hint.
    bool onTouchBegan(zen::Touch* touch) override;
    void onExit() override;
    void describe(Json::Value& out) const override;

  private:
    /// End of the slide-out: hands the follow-up to the node, then leaves the scene.
    void doRemove();
    /// The plate with the finger and its touch ring, at the panel's right edge.
    void initGesture(const zen::Rect& panel);
    /// Starts the finger's loop for `shown` (hides the plate for GESTURE_NONE).
    void playGesture(HINT_GESTURE shown);

    zen::Node* followNode = nullptr;      // retained while shown
    zen::Action* followAction = nullptr;  // retained while shown
    zen::Node* gesturePlate = nullptr;    // child
    zen::Sprite* finger = nullptr;        // child of the plate
    zen::Sprite* ring = nullptr;          // child of the plate
    HINT_GESTURE gesture = GESTURE_NONE;

    static HintDiag* instance;
};
