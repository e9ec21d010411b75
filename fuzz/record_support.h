// What the record targets share: a fresh progress store on the in-memory key-value store.
#pragma once

#include <cstdlib>
#include <string>

#include "common/Singleton.h"
#include "engine/key_value_store.h"
#include "engine/object.h"
#include "view/data/GameInfo.h"
#include "view/data/Lang.h"

namespace fuzzing {

/// Stops the run as a finding when a property does not hold.
inline void require(bool holds) {
    if (!holds) std::abort();
}

/// Stores `data` as the record, then starts the progress store on it as a new process would.
inline GameInfo* startOn(const std::string& data) {
    zen::KeyValueStore& store = zen::KeyValueStore::shared();
    store.open("");
    store.setBool("isExists", true);
    store.setString("data", data);
    store.setInt("l", 40);
    GameInfo* info = Singleton<GameInfo>::instance();
    info->reset();
    zen::AutoreleasePool::shared().drain();
    info->initValues();
    zen::AutoreleasePool::shared().drain();
    return info;
}

/// The values a loaded store must always hold, whatever the record said.
inline void requireSoundValues(GameInfo* info) {
    require(info->getGameLevel() >= 1 && info->getGameLevel() <= 5);
    require(info->getCoin() >= 0);
    require(info->getChristmasPointLevel() >= 0 && info->getChristmasPointLevel() <= 5);
    require(info->getColorTwoLevel() >= 0 && info->getColorTwoLevel() <= 5);
    for (int game = 1; game <= 7; ++game) info->getCurrentCheckPointInfo(game);
    require(info->getMagicInfo() != nullptr);
}

}  // namespace fuzzing
