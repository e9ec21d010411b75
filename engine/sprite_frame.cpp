// Sprite frames and the frame cache, which loads sheets from XML property lists.
#include "engine/sprite_frame.h"

#include <algorithm>

#include "engine/file_locator.h"
#include "engine/plist.h"
#include "engine/retained_map.h"
#include "engine/texture.h"

namespace zen {

// Builds named sprite frames from sheet lists and hands them out by name. loadSheet finds and
// parses a list, loads its picture, makes the frames through frameFromEntry and then enters them
// in the shared cache, noting their names per sheet so that unloadSheet can drop them. A sheet
// still on its way waits in sheetsOnTheirWay, and a findFrame that misses tries the waiting sheets
// again.
SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& pixelRect, bool rotated, Vec2 offsetPoints,
                                 Size originalSizePoints) {
    return createAutoreleased<SpriteFrame>(texture, pixelRect, rotated, offsetPoints, originalSizePoints);
}

bool SpriteFrame::init(Texture* frameTexture, const Rect& rect, bool isRotated, Vec2 offsetPoints,
                       Size originalSizePoints) {
    if (!frameTexture) return false;
    // The frame keeps its own reference to the texture, which the destructor gives back.
    assignRetained(texture, frameTexture);
    pixelRect = rect;
    rotated = isRotated;
    offset = offsetPoints;
    originalSize = originalSizePoints;
    return true;
}

SpriteFrame::~SpriteFrame() {
    releaseAndClear(texture);
}

// Turns stored pixels into points: at a point scale of 2, a stored 40 by 100 rectangle measures 20
// by 50, or 50 by 20 when rotated. Without a texture the scale is 1.
Size SpriteFrame::getRectSize() const {
    float scale = texture ? texture->getPointScale() : 1;
    // A rotated frame lies turned in the picture: its drawn width is the stored height.
    if (rotated) return Size(pixelRect.size.height / scale, pixelRect.size.width / scale);
    return Size(pixelRect.size.width / scale, pixelRect.size.height / scale);
}

FrameCache& FrameCache::shared() {
    // Created on first use and never deleted, so no destructor of the cache runs at exit.
    static FrameCache* const cache = new FrameCache();
    return *cache;
}

namespace {

// Keeps the slash so that a file name can follow directly: "menu/a.plist" gives "menu/", and
// "a.plist" gives "".
std::string directoryOf(const std::string& name) {
    size_t slash = name.rfind('/');
    return slash == std::string::npos ? "" : name.substr(0, slash + 1);
}

// Leaves `out` untouched when the key is missing or not a number, so callers can set a default
// first.
bool readNumber(const PlistValue& dict, const char* key, double& out) {
    const PlistValue* value = dict.member(key);
    if (!value || !value->isNumber()) return false;
    out = value->number;
    return true;
}

// One frame's entry: "x", "y", "w", "h" (pixels of the picture, origin top-left; for rotated frames
// the rectangle as stored, turned), "rotated", "offsetX", "offsetY" (pixels, y up), "sourceW", "sourceH".
SpriteFrame* frameFromEntry(const PlistValue& entry, Texture* texture, double scale) {
    double x, y, w, h;
    // The rectangle may touch the picture's edge but not cross it: in a picture 256 wide, x 200
    // with w 56 passes and w 57 is refused.
    if (!readNumber(entry, "x", x) || !readNumber(entry, "y", y) || !readNumber(entry, "w", w) ||
        !readNumber(entry, "h", h) || w <= 0 || h <= 0 || x < 0 || y < 0 ||
        x + w > texture->getPixelWidth() || y + h > texture->getPixelHeight())
        return nullptr;
    const PlistValue* rotatedValue = entry.member("rotated");
    bool rotated = rotatedValue && rotatedValue->isNumber() && rotatedValue->number != 0;
    double offsetX = 0, offsetY = 0;
    readNumber(entry, "offsetX", offsetX);
    readNumber(entry, "offsetY", offsetY);
    // Without a source size the frame counts as untrimmed and upright: a rotated entry stored 40
    // by 100 defaults to 100 by 40.
    double sourceW = rotated ? h : w, sourceH = rotated ? w : h;
    readNumber(entry, "sourceW", sourceW);
    readNumber(entry, "sourceH", sourceH);
    Rect rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
    // Offset and source size become points through the sheet's scale, while the rectangle stays in
    // pixels.
    Vec2 offset(static_cast<float>(offsetX / scale), static_cast<float>(offsetY / scale));
    Size original(static_cast<float>(sourceW / scale), static_cast<float>(sourceH / scale));
    return SpriteFrame::create(texture, rect, rotated, offset, original);
}

}  // namespace

void FrameCache::loadSheet(const std::string& plistName) {
    if (isSheetLoaded(plistName)) return;
    if (FileLocator::shared().isOnItsWay(plistName)) {
        // Repeated requests list a waiting sheet just once.
        if (std::find(sheetsOnTheirWay.begin(), sheetsOnTheirWay.end(), plistName) == sheetsOnTheirWay.end())
            sheetsOnTheirWay.push_back(plistName);
        return;
    }
    std::string path = FileLocator::shared().fullPath(plistName);
    std::string xml;
    PlistValue root;
    // The size cap is checked before the file is read; an empty path skips it and is reported
    // below.
    if (!path.empty() && !isWithinAssetCap(plistName, path, kSheetListFileCap, "a sheet list")) return;
    if (path.empty() || !FileLocator::readFile(path, xml) || !parsePlist(xml, root)) {
        reportMissingAsset(plistName);
        return;
    }
    const PlistValue* textureName = root.member("texture");
    const PlistValue* frameList = root.member("frames");
    double scale = 1;
    // A missing scale stays 1, but one that is not a number becomes 0, which the next check
    // refuses.
    if (root.member("scale") && !readNumber(root, "scale", scale)) scale = 0;
    if (!textureName || textureName->kind != PlistValue::Kind::STRING || !frameList ||
        frameList->kind != PlistValue::Kind::DICT || scale <= 0) {
        reportMissingAsset(plistName);
        return;
    }
    // The picture lies beside the sheet; the locator picks the same directory ("hd" first).
    Texture* texture = TextureCache::shared().load(directoryOf(plistName) + textureName->text);
    if (!texture) return;
    // Frames are gathered here first, so a bad entry can still leave the cache unchanged. They are
    // autoreleased, so an early return has nothing to release.
    std::vector<SpriteFrame*> loaded;
    std::vector<std::string> names;
    for (const auto& item : frameList->dict) {
        SpriteFrame* frame = item.second.kind == PlistValue::Kind::DICT
                                 ? frameFromEntry(item.second, texture, scale)
                                 : nullptr;
        if (!frame) {
            // A damaged sheet adds nothing at all.
            reportMissingAsset(plistName);
            return;
        }
        loaded.push_back(frame);
        names.push_back(item.first);
    }
    for (size_t i = 0; i < loaded.size(); ++i) addFrame(loaded[i], names[i]);
    framesOfSheet[plistName] = names;
}

void FrameCache::unloadSheet(const std::string& plistName) {
    // Dropping the wait too keeps a later findFrame from loading a sheet already unloaded.
    sheetsOnTheirWay.erase(std::remove(sheetsOnTheirWay.begin(), sheetsOnTheirWay.end(), plistName),
                           sheetsOnTheirWay.end());
    auto it = framesOfSheet.find(plistName);
    if (it == framesOfSheet.end()) return;
    // The names are moved out first because erasing the entry destroys its list.
    std::vector<std::string> names = std::move(it->second);
    framesOfSheet.erase(it);
    for (const std::string& name : names) eraseRetained(frames, name);
}

void FrameCache::addFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    frame->setName(name);
    putRetained(frames, name, frame);
}

// Reports a missing name, where findFrame just returns null.
SpriteFrame* FrameCache::getFrame(const std::string& name) {
    SpriteFrame* frame = findFrame(name);
    if (!frame) reportMissingAsset(name);
    return frame;
}

SpriteFrame* FrameCache::findFrame(const std::string& name) {
    SpriteFrame* frame = findRetained(frames, name);
    // With no sheet waiting, a miss costs one lookup.
    if (frame || sheetsOnTheirWay.empty()) return frame;
    loadSheetsThatCame();
    return findRetained(frames, name);
}

void FrameCache::loadSheetsThatCame() {
    std::vector<std::string> waiting;
    // loadSheet may append to sheetsOnTheirWay, so the loop runs over a separate list that does
    // not change under it.
    waiting.swap(sheetsOnTheirWay);
    // (one still on its way goes back on the list)
    for (const std::string& plistName : waiting) loadSheet(plistName);
}

// A sheet with an empty frame list counts as loaded; a waiting or refused one does not.
bool FrameCache::isSheetLoaded(const std::string& plistName) const {
    return framesOfSheet.find(plistName) != framesOfSheet.end();
}

void FrameCache::removeAll() {
    // With these records gone, loadSheet reads each sheet afresh.
    framesOfSheet.clear();
    sheetsOnTheirWay.clear();
    clearRetained(frames);
}

}  // namespace zen
