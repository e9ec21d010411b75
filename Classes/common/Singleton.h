// The single-instance holder of the process-wide services (progress store, sound, bridge).
#pragma once

/// Creates T with its default constructor on the first instance() call; the object then lives until
/// the process ends (it is never destroyed, so nothing can reach a dead singleton during shutdown).
template <class T>
class Singleton {
  public:
    /// The one T of the process; never null, never to be deleted by the caller.
    static T* instance() {
        static T* const object = new T();
        return object;
    }

    Singleton() = delete;
};
