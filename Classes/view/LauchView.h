// The first scene: the studio credit, then all shared loading, then the fade to the main menu.
#pragma once

#include "BaseLayer.h"

namespace zen {
class Scene;
}

class LauchView : public BaseLayer {
  public:
    /// A new scene holding a new launch layer (autoreleased).
    static zen::Scene* createScene();
    static LauchView* create();
    bool init() override;

    /// Shows the credit, which fades in and then starts the loading.
    void onThankFinish(float dt);
    /// Loads everything and leaves for the main menu through a fade via white.
    void onLoading();
    /// The loading itself, all in one frame: sheets, sound, progress, dialogs, pictures, menu music.
    /// `zorvant --start NAME` runs it before going straight to the named scene.
    static void loadAll();

    /// Nothing happens on the back key while the app is starting.
    void onBackKey() override {}
};
