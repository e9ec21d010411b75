// One owned skill or thrown item: its pictures, its breaking animation, uses left and strength.
#pragma once

#include <string>

#include "engine/object.h"

/// Item ids, shared with the shop catalogue's indexes.
enum MAGIC_TYPE {
    MAGIC_CHICK = -1,
    MAGIC_ZORVANT = 0,
    MAGIC_SEXYLADY = 1,
    MAGIC_SLIPPER = 2,
    MAGIC_BRICK = 3,
    MAGIC_BOTTLE = 4,
    MAGIC_AVATAR = 5,
    MAGIC_GOLD = 6,
};

class MagicInfo : public zen::Object {
  public:
    /// An autoreleased item of kind `id`; the caller sets its count.
    static MagicInfo* create(int id);
    bool init(int id);

    int getId() const { return id; }
    /// Sprite-frame name of the HUD icon (a copy).
    std::string getIconImg() const { return iconImg; }
    /// Sprite-frame name of the item in the hand and in flight.
    const std::string& getItemImg() const { return itemImg; }
    /// Frame-name prefix of the breaking animation (frames "%s_%02d.png" from 1 on).
    const std::string& getBrokenImgs() const { return brokenImgs; }
    /// Number of frames of the breaking animation.
    int getBrokenFrames() const { return brokenFrames; }

  private:
    int id = 1;
    std::string iconImg;
    std::string itemImg;
    std::string brokenImgs;
    int brokenFrames = 3;

  public:
    /// Uses left; negative marks the unlimited default chick.
    int count = 0;
    /// Strength: damage of a thrown item, seconds added by SexyLady, seconds of Zorvant.
    int attack = 1;
};
