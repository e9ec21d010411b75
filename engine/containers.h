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
    /// A new, empty, autoreleased array.
    static ObjectArray* create() {
        auto* a = new ObjectArray();
        a->autorelease();
        return a;
    }
    /// An empty array owned by its creator (one reference).
    ObjectArray() = default;
    ~ObjectArray() override { removeAll(); }

    /// Appends and retains the object; null is ignored.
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
    /// Removes and releases the element at the index; out of range is ignored.
    void removeAt(size_t index) {
        if (index >= items.size()) return;
        T* object = items[index];
        items.erase(items.begin() + index);
        object->release();
    }
    /// Releases every element; safe when a release removes further elements.
    void removeAll() {
        std::vector<T*> old;
        old.swap(items);
        for (T* object : old) object->release();
    }
    /// Whether the array holds the object (pointer comparison).
    bool contains(T* object) const { return std::find(items.begin(), items.end(), object) != items.end(); }
    /// The element at the index or null when out of range (owned by the array).
    T* at(size_t index) const { return index < items.size() ? items[index] : nullptr; }
    /// Number of elements.
    size_t count() const { return items.size(); }
    /// True when there are no elements.
    bool empty() const { return items.empty(); }
    /// Iteration in array order; do not change the array meanwhile.
    typename std::vector<T*>::const_iterator begin() const { return items.begin(); }
    typename std::vector<T*>::const_iterator end() const { return items.end(); }

  private:
    std::vector<T*> items;
};

/// An int-keyed dictionary that retains its values; setting a key replaces (and releases) the old value.
template <class T = Object>
class IntDictionary : public Object {
  public:
    /// A new, empty, autoreleased dictionary.
    static IntDictionary* create() {
        auto* d = new IntDictionary();
        d->autorelease();
        return d;
    }
    /// An empty dictionary owned by its creator (one reference).
    IntDictionary() = default;
    ~IntDictionary() override { removeAll(); }

    /// Stores and retains the value; null removes the key.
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
    /// Releases the value of the key; unknown keys are ignored.
    void remove(int key) {
        auto it = entries.find(key);
        if (it == entries.end()) return;
        T* object = it->second;
        entries.erase(it);
        object->release();
    }
    /// Releases every value; safe when a release changes the dictionary.
    void removeAll() {
        std::map<int, T*> old;
        old.swap(entries);
        for (auto& entry : old) entry.second->release();
    }
    /// Number of keys.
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
