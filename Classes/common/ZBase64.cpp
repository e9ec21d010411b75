// Base64 encoding and decoding, table driven so that large records cost little.
#include "common/ZBase64.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace {

// Converts bytes to Base64 text and back with tables built at compile time. Encode runs complete
// groups of 3 bytes through putGroup and kPairs, and builds the padded tail straight from
// kAlphabet. Decode turns characters into 6-bit values through kValues, the reverse of the same
// alphabet. The tables are constant and nothing is kept between calls.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int kGroupsPerLine = 19;  // 76 characters

// Two output characters for every 12-bit value, so a group of 3 bytes costs two look-ups.
constexpr std::array<char, 2 * 4096> makePairs() {
    std::array<char, 2 * 4096> pairs{};
    for (int v = 0; v < 4096; ++v) {
        // The high 6 bits pick the first character and the low 6 bits the second: v = 65 gives
        // indexes 1 and 1, so "BB".
        pairs[2 * v] = kAlphabet[v >> 6];
        pairs[2 * v + 1] = kAlphabet[v & 63];
    }
    return pairs;
}
constexpr std::array<char, 2 * 4096> kPairs = makePairs();

constexpr std::array<uint8_t, 256> makeValues() {
    // Bytes outside the alphabet keep the value 0, the same as 'A', so Decode has to test for '='
    // before looking a character up.
    std::array<uint8_t, 256> values{};
    for (int i = 0; i < 64; ++i) values[static_cast<uint8_t>(kAlphabet[i])] = static_cast<uint8_t>(i);
    return values;
}
constexpr std::array<uint8_t, 256> kValues = makeValues();

inline char* putGroup(char* out, const unsigned char* in) {
    uint32_t bits = (uint32_t(in[0]) << 16) | (uint32_t(in[1]) << 8) | in[2];
    std::memcpy(out, &kPairs[2 * (bits >> 12)], 2);
    std::memcpy(out + 2, &kPairs[2 * (bits & 0xfff)], 2);
    return out + 4;
}

}  // namespace

std::string ZBase64::Encode(const unsigned char* data, int length) {
    if (!data || length <= 0) return std::string();
    size_t groups = size_t(length) / 3;
    size_t rest = size_t(length) % 3;
    // Must match what is written below exactly, since the output goes through a bare pointer. For
    // 58 bytes: 19 groups and 1 left over, 76 + 2 + 4 = 82.
    size_t size = groups * 4 + (groups / kGroupsPerLine) * 2 + (rest ? 4 : 0);
    std::string text(size, '\0');
    char* out = &text[0];
    const unsigned char* in = data;
    size_t left = groups;
    while (left >= kGroupsPerLine) {
        for (int g = 0; g < kGroupsPerLine; ++g, in += 3) out = putGroup(out, in);
        *out++ = '\r';
        *out++ = '\n';
        left -= kGroupsPerLine;
    }
    for (; left > 0; --left, in += 3) out = putGroup(out, in);
    // A tail of one byte fills two characters, the second padded with zero bits: 0x4D gives
    // indexes 19 and 16, "TQ==".
    if (rest == 1) {
        out[0] = kAlphabet[in[0] >> 2];
        out[1] = kAlphabet[(in[0] & 0x03) << 4];
        out[2] = '=';
        out[3] = '=';
    } else if (rest == 2) {
        out[0] = kAlphabet[in[0] >> 2];
        out[1] = kAlphabet[((in[0] & 0x03) << 4) | (in[1] >> 4)];
        out[2] = kAlphabet[(in[1] & 0x0f) << 2];
        out[3] = '=';
    }
    return text;
}

std::string ZBase64::Decode(const char* text, int length, int& count) {
    if (!text || length <= 0) return std::string();
    // An upper bound, trimmed at the end: 6 characters reserve 6 bytes but yield at most 3 + 1.
    std::string bytes(size_t(length) / 4 * 3 + 3, '\0');
    char* out = &bytes[0];
    const auto value = [text](int at) { return uint32_t(kValues[static_cast<uint8_t>(text[at])]); };
    int i = 0;
    while (i < length) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        // A group is up to four characters; the last one may be cut short by `length`.
        int available = length - i < 4 ? length - i : 4;
        if (available >= 2) {
            uint32_t v0 = value(i), v1 = value(i + 1);
            *out++ = static_cast<char>((v0 << 2) | (v1 >> 4));
            if (available >= 3 && text[i + 2] != '=') {
                uint32_t v2 = value(i + 2);
                *out++ = static_cast<char>(((v1 & 0x0f) << 4) | (v2 >> 2));
                if (available >= 4 && text[i + 3] != '=') {
                    *out++ = static_cast<char>(((v2 & 0x03) << 6) | value(i + 3));
                }
            }
        }
        i += 4;
    }
    bytes.resize(size_t(out - bytes.data()));
    count += static_cast<int>(bytes.size());
    return bytes;
}
