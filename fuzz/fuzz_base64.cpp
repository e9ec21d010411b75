// The record's Base64: any bytes encode and decode back; any text decodes without harm.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/ZBase64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ZBase64 codec;
    const int length = static_cast<int>(size);
    const std::string text = codec.Encode(data, length);
    int count = 0;
    const std::string back = codec.Decode(text.data(), static_cast<int>(text.size()), count);
    if (back != std::string(reinterpret_cast<const char*>(data), size) || count != length) std::abort();
    count = 0;
    const std::string any = codec.Decode(reinterpret_cast<const char*>(data), length, count);
    if (count != static_cast<int>(any.size())) std::abort();
    return 0;
}
