// A reader for XML property lists (the sprite sheet format): dictionaries, arrays and scalars.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace zen {

/// One value of a property list.
struct PlistValue {
    enum class Kind { NONE, DICT, ARRAY, STRING, REAL, INTEGER, BOOL };
    Kind kind = Kind::NONE;
    std::string text;   // strings
    double number = 0;  // reals, integers and bools (1 / 0)
    std::map<std::string, PlistValue> dict;
    std::vector<PlistValue> array;

    /// The member `key` of a dictionary, or null.
    const PlistValue* member(const std::string& key) const;
    bool isNumber() const { return kind == Kind::REAL || kind == Kind::INTEGER || kind == Kind::BOOL; }
};

/// Parses an XML property list; false (with `out` untouched) when it is not well-formed or not a plist.
bool parsePlist(const std::string& xml, PlistValue& out);

}  // namespace zen
