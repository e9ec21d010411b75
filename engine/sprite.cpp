// Sprites: a frame of a texture drawn into the content rectangle, un-trimmed and un-rotated.
#include "engine/sprite.h"

#include "engine/renderer.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"

namespace zen {

namespace {
// Builds sprites in two steps, construction then an init call, and draws one retained frame at its
// place inside the untrimmed content rectangle. The factories here share one path: a successful
// init hands the new sprite to the autorelease pool, a failed one deletes it and yields null.
// Files and frame names are both resolved to a SpriteFrame, and setDisplayFrame is the one place
// that swaps it, keeping frame, names and content size in step.
template <class Init>
Sprite* makeSprite(Init init) {
    auto* sprite = new Sprite();
    if (init(sprite)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}
}  // namespace

Sprite* Sprite::create() {
    return makeSprite([](Sprite* s) { return s->init(); });
}

Sprite* Sprite::createWithFile(const std::string& name) {
    return makeSprite([&](Sprite* s) { return s->initWithFile(name); });
}

Sprite* Sprite::createWithFrameName(const std::string& name) {
    return makeSprite([&](Sprite* s) { return s->initWithFrameName(name); });
}

Sprite* Sprite::createWithFrame(SpriteFrame* displayFrame) {
    return makeSprite([&](Sprite* s) { return s->initWithFrame(displayFrame); });
}

bool Sprite::init() {
    if (!Node::init()) return false;
    anchorPoint = Vec2(0.5f, 0.5f);
    return true;
}

bool Sprite::initWithFile(const std::string& name) {
    // Calls the virtual init, so a subclass's override runs before any picture is set.
    if (!init()) return false;
    Texture* texture = TextureCache::shared().load(name);
    if (!texture) return false;
    Rect whole(0, 0, static_cast<float>(texture->getPixelWidth()),
               static_cast<float>(texture->getPixelHeight()));
    // The frame covers the whole picture with no offset. A 200 x 100 pixel file at 2 pixels per
    // point gives a content size of 100 x 50.
    setDisplayFrame(SpriteFrame::create(texture, whole, false, Vec2(), texture->getContentSize()));
    // Must follow setDisplayFrame, which clears fileName.
    fileName = name;
    return frame != nullptr;
}

bool Sprite::initWithFrameName(const std::string& name) {
    if (!init()) return false;
    SpriteFrame* named = FrameCache::shared().getFrame(name);
    if (!named) return false;
    setDisplayFrame(named);
    return true;
}

bool Sprite::initWithFrame(SpriteFrame* displayFrame) {
    if (!init() || !displayFrame) return false;
    setDisplayFrame(displayFrame);
    return true;
}

Sprite::~Sprite() {
    releaseAndClear(frame);
}

void Sprite::setDisplayFrame(SpriteFrame* displayFrame) {
    // A null or unchanged frame leaves names and content size as they are.
    if (!displayFrame || displayFrame == frame) return;
    assignRetained(frame, displayFrame);
    frameName = displayFrame->getName();
    fileName.clear();
    setContentSize(displayFrame->getOriginalSize());
}

void Sprite::setDisplayFrameName(const std::string& name) {
    setDisplayFrame(FrameCache::shared().getFrame(name));
}

Rect Sprite::getTextureRect() const {
    if (!frame) return Rect();
    float scale = frame->getTexture()->getPointScale();
    Size size = frame->getRectSize();
    const Rect& pixels = frame->getPixelRect();
    // The size comes from getRectSize, which swaps the sides of a rotated frame. Stored pixels
    // (40, 20, 64, 32), rotated, at scale 2 give (20, 10, 16, 32).
    return Rect(pixels.origin.x / scale, pixels.origin.y / scale, size.width, size.height);
}

void Sprite::setSmooth(bool smooth) {
    // The setting belongs to the texture, so it changes every sprite that shares it.
    if (Texture* texture = getTexture()) texture->setSmooth(smooth);
}

Texture* Sprite::getTexture() const {
    return frame ? frame->getTexture() : nullptr;
}

void Sprite::draw(Renderer& renderer, const Affine& nodeToWorld) {
    if (!frame) return;
    // The trimmed picture sits at its offset from the centre of the untrimmed content rectangle.
    Size size = frame->getRectSize();
    Vec2 offset = frame->getOffset();
    // Content 100 x 80, rectangle 60 x 40 and offset (10, -5) give x = 50 + 10 - 30 = 30 and y =
    // 40 - 5 - 20 = 15; flipped, x becomes 100 - 30 - 60 = 10.
    float x = contentSize.width / 2 + offset.x - size.width / 2;
    float y = contentSize.height / 2 + offset.y - size.height / 2;
    // Mirroring reflects the trimmed rectangle's place as well as the picture.
    if (flipX) x = contentSize.width - x - size.width;
    Color4 tint(color.r, color.g, color.b, opacity);
    renderer.drawTexture(frame->getTexture(), frame->getPixelRect(), frame->isRotated(), nodeToWorld,
                         Rect(x, y, size.width, size.height), tint, flipX);
}

void Sprite::describe(Json::Value& out) const {
    Node::describe(out);
    // A sprite with no picture has both names empty and writes "frame" as "".
    if (!fileName.empty())
        out["file"] = fileName;
    else
        out["frame"] = frameName;
}

}  // namespace zen
