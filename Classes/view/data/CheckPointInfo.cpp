// Check point entries of the progress store.
#include "view/data/CheckPointInfo.h"

// Builds one progress entry: create hands its four values to init, which stores them unchecked, so
// ranges and keys are up to the caller.
CheckPointInfo* CheckPointInfo::create(int id, bool isOpened, bool isShouldHint, int score) {
    return zen::createAutoreleased<CheckPointInfo>(id, isOpened, isShouldHint, score);
}

bool CheckPointInfo::init(int id, bool isOpened, bool isShouldHint, int score) {
    this->id = id;
    this->isOpened = isOpened;
    this->isShouldHint = isShouldHint;
    this->score = score;
    return true;
}
