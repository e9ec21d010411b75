// Walks MPEG audio frame headers: each frame carries a fixed number of samples at its sample rate.
#include "engine/audio/mp3_duration.h"

#include <cstdint>
#include <cstring>

namespace zen {

namespace {

struct FrameHeader {
    int length = 0;   // bytes, header included
    int samples = 0;  // per channel
    int sampleRate = 0;
    int sideInfoBytes = 0;  // layer III side information after the header (and CRC)
};

// Bit rates in kbit/s by [version is MPEG-1][layer index 1..3][bit-rate index].
const int kBitRates[2][3][16] = {
    {{0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},           // MPEG-2/2.5 layer III
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},           // layer II
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0}},     // layer I
    {{0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},       // MPEG-1 layer III
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},      // layer II
     {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0}},  // layer I
};

bool parseHeader(const unsigned char* p, FrameHeader& header) {
    if (p[0] != 0xff || (p[1] & 0xe0) != 0xe0) return false;
    const int version = (p[1] >> 3) & 3;    // 0: 2.5, 1: reserved, 2: 2, 3: 1
    const int layerBits = (p[1] >> 1) & 3;  // 1: III, 2: II, 3: I
    const int bitRateIndex = (p[2] >> 4) & 15;
    const int rateIndex = (p[2] >> 2) & 3;
    if (version == 1 || layerBits == 0 || bitRateIndex == 0 || bitRateIndex == 15 || rateIndex == 3)
        return false;
    static const int kRates[3] = {44100, 48000, 32000};
    const int divisor = version == 3 ? 1 : version == 2 ? 2 : 4;
    const bool mpeg1 = version == 3;
    const int padding = (p[2] >> 1) & 1;
    const int bitRate = kBitRates[mpeg1 ? 1 : 0][layerBits - 1][bitRateIndex] * 1000;
    header.sampleRate = kRates[rateIndex] / divisor;
    if (layerBits == 3) {
        header.samples = 384;
        header.length = (12 * bitRate / header.sampleRate + padding) * 4;
    } else if (layerBits == 2 || mpeg1) {
        header.samples = 1152;
        header.length = 144 * bitRate / header.sampleRate + padding;
    } else {
        header.samples = 576;
        header.length = 72 * bitRate / header.sampleRate + padding;
    }
    const bool mono = ((p[3] >> 6) & 3) == 3;
    const bool crc = (p[1] & 1) == 0;
    header.sideInfoBytes = layerBits == 1 ? (mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17)) + (crc ? 2 : 0) : 0;
    return header.length > 4;
}

size_t id3v2Size(const std::string& bytes) {
    if (bytes.size() < 10 || bytes.compare(0, 3, "ID3") != 0) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t body = (size_t(p[6] & 0x7f) << 21) | (size_t(p[7] & 0x7f) << 14) |
                        (size_t(p[8] & 0x7f) << 7) | size_t(p[9] & 0x7f);
    const bool footer = (p[5] & 0x10) != 0;
    return 10 + body + (footer ? 10 : 0);
}

}  // namespace

double mpegAudioDuration(const std::string& bytes) {
    size_t end = bytes.size();
    if (end >= 128 && bytes.compare(end - 128, 3, "TAG") == 0) end -= 128;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t pos = id3v2Size(bytes);
    double seconds = 0;
    bool first = true;
    while (pos + 4 <= end) {
        FrameHeader header;
        if (!parseHeader(data + pos, header)) {
            ++pos;  // not a frame: look for the next sync word
            continue;
        }
        if (pos + header.length > end) break;  // a cut-off last frame does not play
        // An encoder's Xing/Info frame describes the stream and holds no audio.
        const size_t tagAt = pos + 4 + header.sideInfoBytes;
        const bool infoFrame =
            first && tagAt + 4 <= end &&
            (std::memcmp(data + tagAt, "Xing", 4) == 0 || std::memcmp(data + tagAt, "Info", 4) == 0);
        if (!infoFrame) seconds += double(header.samples) / header.sampleRate;
        first = false;
        pos += header.length;
    }
    return seconds;
}

}  // namespace zen
