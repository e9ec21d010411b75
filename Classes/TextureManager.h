// The process-wide holder of the current scene layer, through which the application shell reaches
// the running game, selector or shop when the app goes to the background or comes back.
#pragma once

#include "engine/object.h"

class BaseLayer;

class TextureManager : public zen::Object {
  public:
    /// The single instance, made on the first call and never released.
    static TextureManager* shared();

    /// Sets the current scene layer (not retained), or clears it with null.
    void setBaseLayer(BaseLayer* layer) { curLayer = layer; }
    /// The current scene layer, or null.
    BaseLayer* getCurLayer() const { return curLayer; }

  private:
    TextureManager() = default;

    BaseLayer* curLayer = nullptr;
};
