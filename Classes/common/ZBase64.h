// The Base64 codec of the save record: standard alphabet, "=" padding, CR LF after every 76 characters.
#pragma once

#include <string>

class ZBase64 {
  public:
    /// The Base64 text of `length` bytes; a CR LF follows every 19th complete group of 3 bytes.
    std::string Encode(const unsigned char* data, int length);
    /// The bytes of the first `length` characters of `text`. CR and LF between groups are skipped,
    /// characters outside the alphabet count as 0, and a short final group yields the bytes its
    /// characters carry. `count` is increased by the number of bytes produced.
    std::string Decode(const char* text, int length, int& count);
};
