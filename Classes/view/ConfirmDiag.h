// The confirm dialog: a message with an OK/close pair or a single corner close button, and one
// callback (exit question, purchase results, level-up texts, stage hints, review request).
#pragma once

#include "view/ModalDiag.h"

class ConfirmDiag : public ModalDiag {
  public:
    /// The dialog callback: a member function of the target without arguments.
    using CallBack = zen::CallSelector;

    /// The single instance, created on first use; it lives for the whole process.
    static ConfirmDiag* sharedDiag();
    bool init() override;
    ~ConfirmDiag() override;

    /// Shows the text at `fontSize`: with `twoButtons` the confirm and close buttons, otherwise only
    /// the corner close button. Ignored while shown.
    void show(const char* text, bool twoButtons, float fontSize);
    /// The callback of the confirm button (two-button form) or of closing (one-button form); it
    /// stays until the dialog is hidden. The target is not retained.
    void setConfirmCallBack(zen::Object* target, CallBack callback);
    /// Slides the dialog out and clears the callback (also when not shown).
    void hide();

    /// Confirm: the callback, then hide.
    void onBtnRetry(void* data);
    /// Close: hide without the callback.
    void onBtnExit(void* data);
    /// Corner close: slide out, and call the callback once the dialog has gone.
    void onBtnClose(void* data);

    Button* getConfirmButton() const { return confirmBtn; }
    Button* getCloseButton() const { return closeBtn; }
    Button* getCornerCloseButton() const { return cornerCloseBtn; }
    bool hasCallBack() const { return callback.isSet(); }

    void describe(Json::Value& out) const override;

  protected:
    /// The callback's target may go with its scene: a dialog whose scene went away forgets it.
    void onSceneWentAway() override;

  private:
    /// End of the slide-out after the corner close: leave, then the callback (which may show again).
    void doCloseCallback();

    Button* confirmBtn = nullptr;      // child
    Button* closeBtn = nullptr;        // child
    Button* cornerCloseBtn = nullptr;  // child
    DiagCallBack callback;

    static ConfirmDiag* instance;
};
