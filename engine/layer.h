// Layers: full-screen nodes that receive touches and the back key; colour layers fill a rectangle.
#pragma once

#include <vector>

#include "engine/node.h"
#include "engine/touch.h"

namespace zen {

/// A full-window node (anchor (0, 0), content size = window size). With touch enabled it is a
/// multi-touch handler of priority 0 while running; with the back key enabled, onBackKey() is called.
class Layer : public Node, public MultiTouchHandler {
  public:
    /// An autoreleased, window-sized layer with touches and the back key off.
    static Layer* create();
    bool init() override;

    /// Whether the layer receives touches while it is running.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled; }
    /// Whether onBackKey() is called while the layer is running.
    void setBackKeyEnabled(bool enabled);
    bool isBackKeyEnabled() const { return backKeyEnabled; }
    /// The device back key (Escape on the desktop).
    virtual void onBackKey() {}

    void onTouchesBegan(const std::vector<Touch*>&) override {}
    void onTouchesMoved(const std::vector<Touch*>&) override {}
    void onTouchesEnded(const std::vector<Touch*>&) override {}
    void onTouchesCancelled(const std::vector<Touch*>&) override {}

    void onEnter() override;
    void onExit() override;

  protected:
    bool touchEnabled = false;
    bool backKeyEnabled = false;
};

/// A layer filled with one colour and opacity.
class ColorLayer : public Layer {
  public:
    /// An autoreleased window-sized layer filled with the colour.
    static ColorLayer* create(Color4 color);
    /// An autoreleased layer of width x height design points filled with the colour.
    static ColorLayer* create(Color4 color, float width, float height);
    /// The plain init() stays callable beside the overloads below.
    using Layer::init;
    /// Fills the whole window.
    bool init(Color4 color);
    /// Fill colour (its alpha becomes the opacity) and size in design points.
    bool init(Color4 color, float width, float height);
    void draw(Renderer& renderer, const Affine& nodeToWorld) override;
};

}  // namespace zen
