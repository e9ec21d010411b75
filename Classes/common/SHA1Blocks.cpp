// SHA-1 block compression: a portable version and one on the x86 SHA extensions, chosen at run time.
#include "common/SHA1Blocks.h"

#include <cstring>
#include <utility>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
// Two interchangeable compressors add whole 64-byte blocks into the same five state words, so a
// caller may use either through one function pointer. The portable one unrolls 80 single rounds at
// compile time; the hardware one runs 20 groups of four rounds on vector registers. bestCompress
// asks hardwareCompress, which tests the processor once, and falls back to the portable version on
// null.
#define ZORVANT_SHA1_X86 1
#endif

namespace sha1_blocks {

namespace {

inline uint32_t rotateLeft(uint32_t v, int n) {
    // n must lie in 1..31, since a shift by 32 is undefined; the callers pass 1, 5 and 30.
    return (v << n) | (v >> (32 - n));
}

inline uint32_t loadBigEndian(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Round T of 80. The five working words change roles every round instead of moving, and the
// message schedule lives in a ring of 16 words; with T known at compile time all of it stays in
// registers.
template <int T>
inline void portableRound(uint32_t (&v)[5], uint32_t (&w)[16]) {
    // Round 0 maps a..e to v[0]..v[4]; round 1 maps a to v[4] and b to v[0], so the word just
    // written as e is read as the next a. As 80 is a multiple of 5, the roles are back in place at
    // the end and v[i] matches state[i].
    constexpr int a = (100 - T) % 5, b = (101 - T) % 5, c = (102 - T) % 5, d = (103 - T) % 5,
                  e = (104 - T) % 5;
    uint32_t word;
    if constexpr (T < 16) {
        word = w[T];
    } else {
        // Modulo 16 these are the words 3, 8, 14 and 16 rounds back: round 16 reads slots 13, 8, 2
        // and 0, then overwrites slot 0, which no later round needs in its old form.
        word = rotateLeft(w[(T + 13) & 15] ^ w[(T + 8) & 15] ^ w[(T + 2) & 15] ^ w[T & 15], 1);
        w[T & 15] = word;
    }
    uint32_t f, k;
    if constexpr (T < 20) {
        // Takes the bit of c where b is 1 and the bit of d where b is 0.
        f = (v[b] & (v[c] ^ v[d])) ^ v[d];
        k = 0x5A827999u;
    } else if constexpr (T < 40) {
        f = v[b] ^ v[c] ^ v[d];
        k = 0x6ED9EBA1u;
    } else if constexpr (T < 60) {
        f = (v[b] & v[c]) | (v[d] & (v[b] | v[c]));
        k = 0x8F1BBCDCu;
    } else {
        f = v[b] ^ v[c] ^ v[d];
        k = 0xCA62C1D6u;
    }
    v[e] += rotateLeft(v[a], 5) + f + k + word;
    v[b] = rotateLeft(v[b], 30);
}

template <int... T>
inline void portableRounds(uint32_t (&v)[5], uint32_t (&w)[16], std::integer_sequence<int, T...>) {
    (portableRound<T>(v, w), ...);
}

}  // namespace

void compressPortable(uint32_t state[5], const unsigned char* data, size_t blocks) {
    for (; blocks > 0; --blocks, data += 64) {
        uint32_t w[16];
        for (int t = 0; t < 16; ++t) w[t] = loadBigEndian(data + 4 * t);
        uint32_t v[5] = {state[0], state[1], state[2], state[3], state[4]};
        portableRounds(v, w, std::make_integer_sequence<int, 80>());
        for (int i = 0; i < 5; ++i) state[i] += v[i];
    }
}

#ifdef ZORVANT_SHA1_X86

namespace {

#define ZORVANT_SHA_TARGET __attribute__((target("sha,sse4.1,ssse3")))

// Four rounds of group G (0..19) with the message words of that group, computed from the previous
// four groups once the first sixteen words are used up.
template <int G>
ZORVANT_SHA_TARGET inline void fourRounds(__m128i& abcd, __m128i& previous, __m128i (&w)[4]) {
    if constexpr (G >= 4) {
        // w[G % 4] still holds group G - 4, the oldest, and is replaced in place: group 4 is built
        // from w[0] to w[3] and stored in w[0].
        w[G % 4] = _mm_sha1msg2_epu32(
            _mm_xor_si128(_mm_sha1msg1_epu32(w[G % 4], w[(G + 1) % 4]), w[(G + 2) % 4]), w[(G + 3) % 4]);
    }
    // The e of this group is the a of four rounds earlier rotated by 30, so previous must hold
    // abcd as it was before the last group.
    __m128i e = _mm_sha1nexte_epu32(previous, w[G % 4]);
    previous = abcd;
    // The last argument selects the round function and constant, which change every 20 rounds:
    // groups 0 to 4 give 0, groups 15 to 19 give 3.
    abcd = _mm_sha1rnds4_epu32(abcd, e, G / 5);
}

template <int... G>
ZORVANT_SHA_TARGET inline void laterRounds(__m128i& abcd, __m128i& previous, __m128i (&w)[4],
                                           std::integer_sequence<int, G...>) {
    (fourRounds<G + 1>(abcd, previous, w), ...);
}

ZORVANT_SHA_TARGET void compressHardware(uint32_t state[5], const unsigned char* data, size_t blocks) {
    const __m128i byteSwap = _mm_set_epi64x(0x0001020304050607LL, 0x08090a0b0c0d0e0fLL);
    // 0x1B reverses the four words, because the SHA instructions expect a in the highest lane; the
    // same shuffle undoes it before storing.
    __m128i abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0x1B);
    __m128i e0 = _mm_set_epi32(static_cast<int>(state[4]), 0, 0, 0);
    for (; blocks > 0; --blocks, data += 64) {
        const __m128i abcdSaved = abcd;
        const __m128i eSaved = e0;
        __m128i w[4];
        for (int i = 0; i < 4; ++i) {
            w[i] =
                _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * i)), byteSwap);
        }
        __m128i previous = abcd;
        // Group 0 stands apart from laterRounds because its e comes straight from the state and is
        // added without the rotation.
        abcd = _mm_sha1rnds4_epu32(abcd, _mm_add_epi32(e0, w[0]), 0);
        laterRounds(abcd, previous, w, std::make_integer_sequence<int, 19>());
        // Rotates the last pending a into the final e and adds the saved e in one step.
        e0 = _mm_sha1nexte_epu32(previous, eSaved);
        abcd = _mm_add_epi32(abcd, abcdSaved);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_shuffle_epi32(abcd, 0x1B));
    state[4] = static_cast<uint32_t>(_mm_extract_epi32(e0, 3));
}

bool processorHasShaExtensions() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    // Leaf 1 reports SSSE3 and SSE4.1, which compressHardware uses besides the SHA instructions;
    // leaf 7 reports SHA itself in bit 29 of b.
    if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
    const bool ssse3 = (c & (1u << 9)) != 0, sse41 = (c & (1u << 19)) != 0;
    if (!ssse3 || !sse41) return false;
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
    return (b & (1u << 29)) != 0;
}

}  // namespace

CompressFunction hardwareCompress() {
    static const bool available = processorHasShaExtensions();
    return available ? &compressHardware : nullptr;
}

#else

CompressFunction hardwareCompress() {
    return nullptr;
}

#endif

CompressFunction bestCompress() {
    static const CompressFunction best = hardwareCompress() ? hardwareCompress() : &compressPortable;
    return best;
}

}  // namespace sha1_blocks
