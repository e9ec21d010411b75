// Name-keyed maps of retained objects, as the texture, frame and animation caches keep them.
#pragma once

#include <map>
#include <string>

namespace zen {

/// Stores `value` under `key`, retaining it and releasing what it replaces.
template <class T>
void putRetained(std::map<std::string, T*>& map, const std::string& key, T* value) {
    if (!value) return;
    value->retain();
    auto it = map.find(key);
    if (it == map.end()) {
        map.emplace(key, value);
        return;
    }
    T* old = it->second;
    it->second = value;
    old->release();
}

/// The value under `key`, or null.
template <class T>
T* findRetained(const std::map<std::string, T*>& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : it->second;
}

/// Removes and releases the value under `key`, if any.
template <class T>
void eraseRetained(std::map<std::string, T*>& map, const std::string& key) {
    auto it = map.find(key);
    if (it == map.end()) return;
    T* old = it->second;
    map.erase(it);
    old->release();
}

/// Empties the map first, then releases: destructors may look into it.
template <class T>
void clearRetained(std::map<std::string, T*>& map) {
    std::map<std::string, T*> old;
    old.swap(map);
    for (auto& entry : old) entry.second->release();
}

}  // namespace zen
