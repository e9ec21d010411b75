// Strict conversions of option values and script arguments.
#include "engine/host/number_text.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace zen {

// Converts text to numbers and refuses anything the C library would quietly skip or leave over. On
// failure the caller's value stays untouched.
bool parseWholeNumber(const std::string& text, long long low, long long high, long long& value) {
    if (text.empty() || text[0] == '+' || std::isspace(static_cast<unsigned char>(text[0]))) return false;
    errno = 0;
    char* end = nullptr;
    const long long parsed = std::strtoll(text.c_str(), &end, 10);
    // "12x" stops at the x and "-" converts nothing, so both leave end on a character.
    if (errno != 0 || *end != '\0' || parsed < low || parsed > high) return false;
    value = parsed;
    return true;
}

bool parseFiniteNumber(const std::string& text, float& value) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
    errno = 0;
    char* end = nullptr;
    const float parsed = std::strtof(text.c_str(), &end);
    // "1e39" overflows a float and sets errno; "inf" and "nan" parse without error and need the
    // isfinite test.
    if (errno != 0 || *end != '\0' || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

}  // namespace zen
