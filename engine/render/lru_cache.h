// A small least-recently-used cache for pictures the renderers make on demand (text lines).
#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <unordered_map>
#include <utility>

namespace zen::sdl {

/// Keeps at most `limit` values; the least recently used one is handed to `evict` when a new one
/// comes in, and all of them when the cache goes.
template <class Key, class Value, class Hash = std::hash<Key>>
class LruCache {
  public:
    LruCache(size_t limitValue, std::function<void(Value&)> evictValue)
        : limit(limitValue), evict(std::move(evictValue)) {}
    ~LruCache() { clear(); }
    LruCache(const LruCache&) = delete;
    LruCache& operator=(const LruCache&) = delete;

    /// The value for `key`, now the most recently used, or null.
    Value* find(const Key& key) {
        auto it = entries.find(key);
        if (it == entries.end()) return nullptr;
        recent.splice(recent.begin(), recent, it->second.second);
        return &it->second.first;
    }
    /// Adds a value for a key not yet held (evicting the oldest when full); returns where it is kept.
    Value* insert(const Key& key, Value value) {
        if (entries.size() >= limit && !recent.empty()) {
            auto oldest = entries.find(recent.back());
            evict(oldest->second.first);
            entries.erase(oldest);
            recent.pop_back();
        }
        recent.push_front(key);
        auto& entry = entries[key];
        entry = {std::move(value), recent.begin()};
        return &entry.first;
    }
    void clear() {
        for (auto& entry : entries) evict(entry.second.first);
        entries.clear();
        recent.clear();
    }
    size_t size() const { return entries.size(); }

  private:
    size_t limit;
    std::function<void(Value&)> evict;
    std::list<Key> recent;  // most recent first
    std::unordered_map<Key, std::pair<Value, typename std::list<Key>::iterator>, Hash> entries;
};

}  // namespace zen::sdl
