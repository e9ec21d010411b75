// Strict number reading for the command line and scripts: the whole text must be the number.
#pragma once

#include <string>

namespace zen {

/// A whole decimal number in [low, high], with nothing before or after it (no '+', no spaces).
bool parseWholeNumber(const std::string& text, long long low, long long high, long long& value);
/// A finite decimal number with nothing before or after it.
bool parseFiniteNumber(const std::string& text, float& value);

}  // namespace zen
