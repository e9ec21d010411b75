// Incremental SHA-1: buffers partial blocks and hands whole ones to the fastest compression.
#include "common/SHA1.h"

#include <cstdlib>
#include <cstring>

#include "common/SHA1Blocks.h"

// Input is folded into the five state words one 64-byte block at a time, and bytes that do not
// fill a block wait in pending. Between calls pendingBytes therefore stays below 64, which the
// topping up in addBytes and the padding in getDigest rely on. getDigest pads and compresses
// copies, so it changes no member.
SHA1::SHA1() : state{0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u} {}

void SHA1::addBytes(const char* data, int length) {
    if (!data || length <= 0) return;
    const auto* in = reinterpret_cast<const unsigned char*>(data);
    size_t left = size_t(length);
    totalBytes += left;
    const sha1_blocks::CompressFunction compress = sha1_blocks::bestCompress();
    if (pendingBytes > 0) {
        size_t take = sizeof(pending) - pendingBytes;
        if (take > left) take = left;
        std::memcpy(pending + pendingBytes, in, take);
        pendingBytes += take;
        in += take;
        left -= take;
        // Still short of a block: 10 pending bytes plus 20 new ones just leave 30 waiting.
        if (pendingBytes < sizeof(pending)) return;
        compress(state, pending, 1);
        pendingBytes = 0;
    }
    size_t blocks = left / 64;
    if (blocks > 0) {
        compress(state, in, blocks);
        in += blocks * 64;
        left -= blocks * 64;
    }
    std::memcpy(pending, in, left);
    pendingBytes = left;
}

unsigned char* SHA1::getDigest() {
    // Finish on copies so that the object can go on taking bytes.
    uint32_t words[5];
    std::memcpy(words, state, sizeof(words));
    unsigned char tail[128];
    std::memcpy(tail, pending, pendingBytes);
    size_t tailBytes = pendingBytes;
    tail[tailBytes++] = 0x80;
    // The 0x80 marker and the 8 length bytes must both fit: 55 pending bytes make tailBytes 56 and
    // one block, 56 make it 57 and need a second.
    size_t padded = tailBytes <= 56 ? 64 : 128;
    std::memset(tail + tailBytes, 0, padded - tailBytes);
    const uint64_t bits = totalBytes * 8;
    // Big-endian, so the lowest byte of the bit count comes last.
    for (int i = 0; i < 8; ++i) tail[padded - 1 - i] = static_cast<unsigned char>(bits >> (8 * i));
    sha1_blocks::bestCompress()(words, tail, padded / 64);

    auto* digest = static_cast<unsigned char*>(std::malloc(20));
    if (!digest) return nullptr;
    for (int i = 0; i < 5; ++i) {
        digest[4 * i] = static_cast<unsigned char>(words[i] >> 24);
        digest[4 * i + 1] = static_cast<unsigned char>(words[i] >> 16);
        digest[4 * i + 2] = static_cast<unsigned char>(words[i] >> 8);
        digest[4 * i + 3] = static_cast<unsigned char>(words[i]);
    }
    return digest;
}
