// The base of every full-screen scene layer: the window size for layout, touches and the back key,
// and the exit question.
#pragma once

#include "engine/geometry.h"
#include "engine/layer.h"

namespace zen {
class Scene;
}

class BaseLayer : public zen::Layer {
  public:
    /// Records the window size, enables touches and the back key, and clears the current scene
    /// layer; subclasses run it first from their own initialisation.
    bool init() override;
    ~BaseLayer() override;

    /// Asks whether to leave the program (subclasses override it where back means something else).
    void onBackKey() override;
    /// Hides the full-screen ad and ends the director, which closes the app.
    void doExit();

    /// A new scene (autoreleased) holding `layer` when it is not null: every screen's createScene().
    static zen::Scene* sceneWith(zen::Layer* layer);

    /// The window size in design points, as the director reported it at initialisation.
    zen::Size getWinSize() const { return winSize; }

  protected:
    /// The picture file at the window's centre, under everything else (nothing when it is missing).
    void addBackground(const char* file);

    zen::Size winSize;
};
