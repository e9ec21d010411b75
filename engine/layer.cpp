// Layers register their touch and back-key handling while running; colour layers fill their rectangle.
#include "engine/layer.h"

#include "engine/director.h"
#include "engine/renderer.h"

namespace zen {

// Keeps a layer's handler registrations in step with two things: its enabled flags and whether it
// is running. The setters register or unregister at once in a running layer and otherwise just
// store the flag, which onEnter() and onExit() act on later. Colour layers keep their fill in the
// node's colour and opacity, so later changes to those show in the next draw.
Layer* Layer::create() {
    return createAutoreleased<Layer>();
}

bool Layer::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0, 0));
    setContentSize(Director::shared().getWinSize());
    return true;
}

void Layer::setTouchEnabled(bool enabled) {
    // Without this return, enabling twice would register the layer twice.
    if (touchEnabled == enabled) return;
    touchEnabled = enabled;
    if (!running) return;
    TouchDispatcher& dispatcher = Director::shared().getTouchDispatcher();
    if (enabled) {
        dispatcher.addMultiTouchHandler(this, 0);
    } else {
        // Layer has two bases, so the cast picks the handler part, whose address differs from that
        // of the Node part.
        dispatcher.removeHandler(static_cast<MultiTouchHandler*>(this));
    }
}

void Layer::setBackKeyEnabled(bool enabled) {
    if (backKeyEnabled == enabled) return;
    backKeyEnabled = enabled;
    if (!running) return;
    if (enabled) {
        Director::shared().addBackKeyHandler(this);
    } else {
        Director::shared().removeBackKeyHandler(this);
    }
}

void Layer::onEnter() {
    // Registered before the children, so a layer comes before the layers it holds at equal priority.
    if (touchEnabled) Director::shared().getTouchDispatcher().addMultiTouchHandler(this, 0);
    if (backKeyEnabled) Director::shared().addBackKeyHandler(this);
    Node::onEnter();
}

// The flags stay set, so a layer that enters again is registered again without help from its
// owner.
void Layer::onExit() {
    if (touchEnabled)
        Director::shared().getTouchDispatcher().removeHandler(static_cast<MultiTouchHandler*>(this));
    if (backKeyEnabled) Director::shared().removeBackKeyHandler(this);
    Node::onExit();
}

ColorLayer* ColorLayer::create(Color4 color) {
    return createAutoreleased<ColorLayer>(color);
}

ColorLayer* ColorLayer::create(Color4 color, float width, float height) {
    return createAutoreleased<ColorLayer>(color, width, height);
}

bool ColorLayer::init(Color4 color) {
    const Size size = Director::shared().getWinSize();
    return init(color, size.width, size.height);
}

bool ColorLayer::init(Color4 color, float width, float height) {
    if (!Layer::init()) return false;
    setColor(Color3(color.r, color.g, color.b));
    // Color3 has no alpha, so the alpha goes to the opacity and draw() joins them again: (255, 0,
    // 0, 128) becomes colour (255, 0, 0) and opacity 128.
    setOpacity(color.a);
    // Has to follow Layer::init(), which sets the size to the whole window.
    setContentSize(Size(width, height));
    return true;
}

void ColorLayer::draw(Renderer& renderer, const Affine& nodeToWorld) {
    renderer.drawSolid(nodeToWorld, Rect(0, 0, contentSize.width, contentSize.height),
                       Color4(color.r, color.g, color.b, opacity));
}

}  // namespace zen
