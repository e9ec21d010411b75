// The waiting screen: a dimmed window with a waiting text that blocks all input while it is up.
#pragma once

#include "view/ModalDiag.h"

class Waiting : public ModalDiag {
  public:
    /// The single instance, created on first use; it lives for the whole process.
    static Waiting* sharedDiag();
    bool init() override;
    ~Waiting() override;

    /// Puts the screen up over the running scene (nothing while it is up).
    void show();
    /// Takes it down (nothing when it is not up).
    void hide();

  private:
    static Waiting* instance;
};
