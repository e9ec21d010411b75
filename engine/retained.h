// An owning handle on a reference-counted object: it retains what it holds and releases it when it is
// given something else or goes away, so a member cannot leak or be released twice.
#pragma once

#include <utility>

namespace zen {

/// Holds one reference of a T (an Object). Copying shares the object; moving hands it on.
template <class T>
class Retained {
  public:
    Retained() = default;
    /// Takes a reference of `object` (which may be null).
    Retained(T* object) : pointer(object) {  // NOLINT(google-explicit-constructor): reads as a pointer
        if (pointer) pointer->retain();
    }
    Retained(const Retained& other) : Retained(other.pointer) {}
    Retained(Retained&& other) noexcept : pointer(std::exchange(other.pointer, nullptr)) {}
    ~Retained() { reset(); }

    Retained& operator=(const Retained& other) {
        assign(other.pointer);
        return *this;
    }
    Retained& operator=(Retained&& other) noexcept {
        if (this != &other) {
            T* taken = std::exchange(other.pointer, nullptr);
            reset();
            pointer = taken;
        }
        return *this;
    }
    /// Holds `object` instead (safe when it is the one held).
    Retained& operator=(T* object) {
        assign(object);
        return *this;
    }

    /// Drops the reference held, if any.
    void reset() {
        if (T* old = std::exchange(pointer, nullptr)) old->release();
    }

    T* get() const { return pointer; }
    T* operator->() const { return pointer; }
    T& operator*() const { return *pointer; }
    operator T*() const { return pointer; }  // NOLINT(google-explicit-constructor)
    explicit operator bool() const { return pointer != nullptr; }

  private:
    void assign(T* object) {
        if (object) object->retain();
        T* old = std::exchange(pointer, object);
        if (old) old->release();
    }

    T* pointer = nullptr;
};

}  // namespace zen
