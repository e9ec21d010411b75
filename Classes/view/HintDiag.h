// The hint dialog: a message that any touch dismisses, followed by an action run once it has gone
// (the teaching hint at the start of each game, which then starts play).
#pragma once

#include "view/ModalDiag.h"

namespace zen {
class Action;
class Node;
}  // namespace zen

class HintDiag : public ModalDiag {
  public:
    /// The single instance, created on first use; it lives for the whole process.
    static HintDiag* sharedDiag();
    bool init() override;
    ~HintDiag() override;

    /// Shows the text; after the dialog is dismissed, `action` runs on `node` (both retained until
    /// then; either may be null for no follow-up). Ignored while shown.
    void show(const char* text, zen::Node* node, zen::Action* action);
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

    zen::Node* followNode = nullptr;      // retained while shown
    zen::Action* followAction = nullptr;  // retained while shown

    static HintDiag* instance;
};
