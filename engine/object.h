// Reference-counted base of every engine object, the autorelease pool and the create() helper.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace zen {

/// Base of everything the engine shares by reference. Starts with one reference owned by its creator.
class Object {
  public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// Adds one owner.
    void retain();
    /// Drops one owner; the last release deletes the object.
    void release();
    /// Hands the creator's reference to the pool, which releases it after the current frame.
    Object* autorelease();
    /// Current number of owners (pending autoreleases included).
    unsigned getReferenceCount() const { return referenceCount; }

  protected:
    Object() = default;

  private:
    unsigned referenceCount = 1;
};

/// Releases what was autoreleased; the director drains it after every frame.
class AutoreleasePool {
  public:
    /// The one pool of the program.
    static AutoreleasePool& shared();
    /// Takes over one reference of the object until the next drain.
    void add(Object* object);
    /// Releases every pending object once, in the order they were added.
    void drain();
    /// Objects waiting for the next drain.
    size_t pendingCount() const { return pending.size(); }

  private:
    std::vector<Object*> pending;
};

/// The create() convention: allocate, run init(args...), autorelease; or free and yield null.
template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
    T* object = new T();
    if (object->init(std::forward<Args>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

/// Releases a retained pointer and clears it.
template <class T>
void releaseAndClear(T*& pointer) {
    if (pointer) {
        pointer->release();
        pointer = nullptr;
    }
}

/// Retains the new object, releases the old one (safe when both are the same).
template <class T>
void assignRetained(T*& slot, T* value) {
    if (value) value->retain();
    if (slot) slot->release();
    slot = value;
}

}  // namespace zen
