// A touch: one finger's id and its start, previous and current locations.
#include "engine/touch.h"

namespace zen {

Touch* Touch::create(int touchId, Vec2 where) {
    return createAutoreleased<Touch>(touchId, where);
}

bool Touch::init(int touchId, Vec2 where) {
    id = touchId;
    location = previous = start = where;
    return true;
}

void Touch::moveTo(Vec2 where) {
    previous = location;
    location = where;
}

}  // namespace zen
