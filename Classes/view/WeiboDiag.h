// The share dialog: a message with one share button per microblog service and a close button, with
// one callback per share button.
#pragma once

#include "view/ModalDiag.h"

class WeiboDiag : public ModalDiag {
  public:
    /// A share callback: a member function of the target without arguments.
    using CallBack = zen::CallSelector;

    /// The single instance, created on first use; it lives for the whole process.
    static WeiboDiag* sharedDiag();
    bool init() override;
    ~WeiboDiag() override;

    /// Shows the text at `fontSize`; `flag` has no effect. Ignored while shown.
    void show(const char* text, bool flag, float fontSize);
    /// Callback of the first share button (target not retained).
    void setConfirmCallBack(zen::Object* target, CallBack callback);
    /// Callback of the second share button (target not retained).
    void setCancelCallBack(zen::Object* target, CallBack callback);
    /// Slides the dialog out; the callbacks stay set.
    void hide();

    /// First share button: its callback, then hide.
    void onBtnRetry(void* data);
    /// Second share button: its callback, then hide.
    void onBtnExit(void* data);
    /// Corner close: hide only.
    void onBtnCancel(void* data);

    void describe(Json::Value& out) const override;

  private:
    Button* firstShareBtn = nullptr;   // child
    Button* secondShareBtn = nullptr;  // child
    Button* cornerCloseBtn = nullptr;  // child
    DiagCallBack confirmCallback;
    DiagCallBack cancelCallback;

    static WeiboDiag* instance;
};
