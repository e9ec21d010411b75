// A check-point tile of the game selector.
#include "view/CheckPoint.h"

#include <cstdio>
#include <string>

#include "common/Singleton.h"
#include "engine/zen.h"
#include "view/data/CheckPointInfo.h"
#include "view/data/GameDef.h"
#include "view/data/GameInfo.h"

namespace {

// Builds a selector tile from saved progress in two steps: initData copies the level, lock state
// and score out of the progress store, then initLevel creates child nodes from those copies. The
// order matters, because initLevel reads only the copied fields and the game table. The picture is
// a snapshot: later progress doesn't change it, and a second initLevel call would add another set
// of children over the first.
constexpr int kStarTotal = 5;
// The tiles beyond the games are placeholders that share one picture.
const char* const kPlaceholderPicture = "selector/lv8.png";

}  // namespace

CheckPoint* CheckPoint::create(int id, zen::Vec2 position) {
    return zen::createAutoreleased<CheckPoint>(id, position);
}

bool CheckPoint::init(int id, zen::Vec2 position) {
    if (!zen::Node::init()) return false;
    initData(id);
    setPosition(position);
    initLevel();
    return true;
}

void CheckPoint::initData(int id) {
    GameInfo* info = Singleton<GameInfo>::instance();
    checkPointId = id;
    // This value stays only for LEVEL_GAME entries, whose stars show the level shared through
    // GameInfo; the other two branches overwrite it.
    starCount = info->getGameLevel();
    opened = false;
    score = 0;
    CheckPointInfo* record = nullptr;
    const GameDef* game = findGameDef(id);
    if (game && game->levelSource == LEVEL_GAME) {
        record = info->getCheckPointInfo(info->getGameLevel(), id);
    } else if (game) {
        const int stage = info->getCheckPointLevel(id);
        starCount = stage;
        // At stage 0 no record is looked up, so the tile stays locked with no lit stars and a
        // score of 0.
        if (stage > 0) {
            // A win at stage level c moves the stage to c + 1, so the record one level below holds the
            // best score reached; at level 5 the level-5 record counts once it has a score.
            if (stage == 1) {
                record = info->getCheckPointInfo(1, id);
            } else if (stage <= 4) {
                // At stage 3 the tile lights three stars but takes its score, and its lock state
                // too, from the level 2 record.
                record = info->getCheckPointInfo(stage - 1, id);
            } else {
                record = info->getCheckPointInfo(5, id);
                if (record && record->score == 0) record = info->getCheckPointInfo(4, id);
            }
        }
    } else {
        starCount = 0;
    }
    if (record) {
        opened = record->isOpened;
        score = record->score;
    }
}

void CheckPoint::initLevel() {
    const GameDef* game = findGameDef(checkPointId);
    zen::Size size;
    zen::Sprite* picture =
        game && game->tileFile
            ? zen::Sprite::createWithFile(game->tileFile)
            : zen::Sprite::createWithFrameName(game ? game->tilePicture : kPlaceholderPicture);
    // If no picture could be made, the lock, stars and score are still added, placed from the
    // default size.
    if (picture) {
        size = picture->getContentSize();
        addChild(picture);
    }
    setContentSize(size);

    if (!opened) {
        if (zen::Sprite* lock = zen::Sprite::createWithFrameName("selector/lock.png")) {
            lock->setPosition(0, -5);
            addChild(lock);
        }
    }
    char name[32];
    for (int i = 0; i < kStarTotal; ++i) {
        // With a starCount of 3, i = 0, 1 and 2 use star_02 and the last two star_01; a count
        // above 5 just lights all five.
        std::snprintf(name, sizeof name, "selector/star_%02d.png", i < starCount ? 2 : 1);
        if (zen::Sprite* star = zen::Sprite::createWithFrameName(name)) {
            // For a picture 100 wide and 100 high, x runs from -34 to 38 in steps of 18 and y is
            // -62, just below the picture.
            star->setPosition(-size.width / 2 + 16 + 18 * i, -size.height / 2 - 12);
            addChild(star);
        }
    }
    zen::Label* label = zen::Label::create(std::to_string(score), "fonts/hylxtj.ttf", 25);
    label->setColor(zen::Color3(255, 255, 0));
    label->setPosition(0, -size.height / 2 - 32);
    addChild(label);
}

void CheckPoint::describe(Json::Value& out) const {
    zen::Node::describe(out);
    out["checkPointId"] = checkPointId;
    out["opened"] = opened;
    out["stars"] = starCount;
    out["score"] = score;
}
