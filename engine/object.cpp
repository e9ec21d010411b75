// Reference counting and the autorelease pool drained by the director after every frame.
#include "engine/object.h"

namespace zen {

Object::~Object() = default;

void Object::retain() {
    ++referenceCount;
}

void Object::release() {
    // A release without an owner is a program error; ignoring it beats freeing twice.
    if (referenceCount == 0) return;
    if (--referenceCount == 0) delete this;
}

Object* Object::autorelease() {
    AutoreleasePool::shared().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::shared() {
    // Never destroyed: objects released at process exit must still find their pool.
    static AutoreleasePool* const pool = new AutoreleasePool();
    return *pool;
}

void AutoreleasePool::add(Object* object) {
    if (object) pending.push_back(object);
}

void AutoreleasePool::drain() {
    // Objects autoreleased by destructors during the drain wait for the next one.
    std::vector<Object*> batch;
    batch.swap(pending);
    for (Object* object : batch) object->release();
}

}  // namespace zen
