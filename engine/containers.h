// Containers of reference-counted objects that retain what they hold: an array and an int-keyed dictionary.
#pragma once

#include <algorithm>
#include <map>
#include <vector>

#include "engine/object.h"

namespace zen {

/// An ordered array that retains its elements (create() gives an autoreleased one).
template <class T = Object>
class ObjectArray : public Object {
public:
    static ObjectArray* create() {
        auto* a = new ObjectArray();
        a->autorelease();
        return a;
    }
    ObjectArray() = default;
    ~ObjectArray() override { removeAll(); }

    void add(T* object) {
        if (!object) return;
        object->retain();
        items.push_back(object);
    }
    /// Removes the first occurrence, if present.
    void remove(T* object) {
        auto it = std::find(items.begin(), items.end(), object);
        if (it == items.end()) return;
        items.erase(it);
        object->release();
    }
    void removeAt(size_t index) {
        if (index >= items.size()) return;
        T* object = items[index];
        items.erase(items.begin() + index);
        object->release();
    }
    void removeAll() {
        std::vector<T*> old;
        old.swap(items);
        for (T* object : old) object->release();
    }
    bool contains(T* object) const { return std::find(items.begin(), items.end(), object) != items.end(); }
    T* at(size_t index) const { return index < items.size() ? items[index] : nullptr; }
    size_t count() const { return items.size(); }
    bool empty() const { return items.empty(); }
    typename std::vector<T*>::const_iterator begin() const { return items.begin(); }
    typename std::vector<T*>::const_iterator end() const { return items.end(); }

private:
    std::vector<T*> items;
};

/// An int-keyed dictionary that retains its values; setting a key replaces (and releases) the old value.
template <class T = Object>
class IntDictionary : public Object {
public:
    static IntDictionary* create() {
        auto* d = new IntDictionary();
        d->autorelease();
        return d;
    }
    IntDictionary() = default;
    ~IntDictionary() override { removeAll(); }

    void set(int key, T* object) {
        if (!object) {
            remove(key);
            return;
        }
        object->retain();
        auto it = entries.find(key);
        if (it != entries.end()) {
            it->second->release();
            it->second = object;
        } else {
            entries.emplace(key, object);
        }
    }
    /// The value for `key`, or null.
    T* get(int key) const {
        auto it = entries.find(key);
        return it == entries.end() ? nullptr : it->second;
    }
    void remove(int key) {
        auto it = entries.find(key);
        if (it == entries.end()) return;
        T* object = it->second;
        entries.erase(it);
        object->release();
    }
    void removeAll() {
        std::map<int, T*> old;
        old.swap(entries);
        for (auto& entry : old) entry.second->release();
    }
    size_t count() const { return entries.size(); }
    /// Keys in ascending order.
    std::vector<int> keys() const {
        std::vector<int> result;
        for (auto& entry : entries) result.push_back(entry.first);
        return result;
    }

private:
    std::map<int, T*> entries;
};

}  // namespace zen
