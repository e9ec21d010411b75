// SHA-1 of the save record: FIPS 180 examples and agreement with OpenSSL, whole and in chunks.
#include "common/SHA1.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "common/SHA1Blocks.h"

namespace {

// Reads exactly 20 bytes, the size of a SHA-1 digest, high half first: 0xa9 becomes "a9". The
// bytes must be unsigned, or the shift could give a negative index.
std::string hex(const unsigned char* digest) {
    static const char kHex[] = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < 20; ++i) {
        text.push_back(kHex[digest[i] >> 4]);
        text.push_back(kHex[digest[i] & 15]);
    }
    return text;
}

// getDigest hands over a buffer that the caller releases with `free`, so the text is made first.
// `sha` is taken by reference so a test can go on using the same object.
std::string digestOf(SHA1& sha) {
    unsigned char* digest = sha.getDigest();
    std::string text = hex(digest);
    std::free(digest);
    return text;
}

std::string sha1Hex(const std::string& bytes) {
    SHA1 sha;
    sha.addBytes(bytes.data(), static_cast<int>(bytes.size()));
    return digestOf(sha);
}

// The buffer has OpenSSL's maximum digest size; SHA-1 fills the first 20 bytes, which are all that
// `hex` reads.
std::string openSslHex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha1(), nullptr);
    return hex(digest);
}

// A whole digest computed with one compression function alone, padding done here.
std::string compressHex(sha1_blocks::CompressFunction compress, const std::string& bytes) {
    // The 0x80 byte and zeros stop 8 bytes short of a block boundary, leaving room for the length.
    // 55 bytes thus fit in one block, while 56 need two.
    std::string padded = bytes + '\x80';
    while (padded.size() % 64 != 56) padded.push_back('\0');
    // The length is that of the message in bits, not of the padded text, and is appended with its
    // highest byte first.
    const uint64_t bits = uint64_t(bytes.size()) * 8;
    for (int i = 7; i >= 0; --i) padded.push_back(static_cast<char>(bits >> (8 * i)));
    // The standard SHA-1 starting values; the compression function updates them in place.
    uint32_t state[5] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u};
    compress(state, reinterpret_cast<const unsigned char*>(padded.data()), padded.size() / 64);
    unsigned char digest[20];
    // Each 32-bit word is written highest byte first, whatever the machine's byte order: for i = 5
    // this takes state[1] >> 16.
    for (int i = 0; i < 20; ++i) digest[i] = static_cast<unsigned char>(state[i / 4] >> (24 - 8 * (i % 4)));
    return hex(digest);
}

std::string randomBytes(std::mt19937& random, size_t length) {
    std::string bytes(length, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xff);
    return bytes;
}

struct Example {
    std::string message;
    const char* digest;
};

TEST(SHA1, MatchesTheFipsExamples) {
    const Example examples[] = {
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
    };
    for (const Example& example : examples) {
        // Prints the length on failure, as one message is a million characters long.
        EXPECT_EQ(sha1Hex(example.message), example.digest) << example.message.size();
    }
}

TEST(SHA1, AgreesWithOpenSslOnEveryLengthUpTo300) {
    std::mt19937 random(180);
    // Up to 300 bytes the message passes four block boundaries, and the padding spills into an
    // extra block at several lengths.
    for (size_t length = 0; length <= 300; ++length) {
        std::string bytes = randomBytes(random, length);
        ASSERT_EQ(sha1Hex(bytes), openSslHex(bytes)) << length;
    }
}

TEST(SHA1, GivesTheSameDigestWhenFedInChunks) {
    std::mt19937 random(1801);
    for (size_t length = 0; length <= 300; ++length) {
        std::string bytes = randomBytes(random, length);
        SHA1 sha;
        size_t at = 0;
        while (at < bytes.size()) {
            // Chunks run from 0 to 69 bytes, so some can be empty and some longer than a 64-byte
            // block. An empty one leaves `at` unchanged and the loop draws again; the minimum
            // keeps the last within the message.
            size_t chunk = std::min<size_t>(random() % 70, bytes.size() - at);
            sha.addBytes(bytes.data() + at, static_cast<int>(chunk));
            at += chunk;
        }
        ASSERT_EQ(digestOf(sha), openSslHex(bytes)) << length;
    }
}

TEST(SHA1, KeepsTakingBytesAfterADigest) {
    SHA1 sha;
    sha.addBytes("ab", 2);
    EXPECT_EQ(digestOf(sha), openSslHex("ab"));
    // Asking twice gives the same answer, so getDigest must not put its padding into the running
    // state. The "c" added next then continues "ab".
    EXPECT_EQ(digestOf(sha), openSslHex("ab"));
    sha.addBytes("c", 1);
    EXPECT_EQ(digestOf(sha), openSslHex("abc"));
}

// Both compression functions are checked, whichever one this processor makes SHA1 use.
TEST(SHA1, EveryCompressionFunctionAgreesWithOpenSsl) {
    std::vector<sha1_blocks::CompressFunction> functions = {&sha1_blocks::compressPortable};
    // hardwareCompress returns null where the processor has no such function, and then only the
    // portable one is checked.
    if (sha1_blocks::hardwareCompress()) functions.push_back(sha1_blocks::hardwareCompress());
    std::mt19937 random(7);
    for (sha1_blocks::CompressFunction compress : functions) {
        // 55 and 119 are the longest messages whose padding fits in one and two blocks; 56 and 120
        // each need one more.
        for (size_t length : {0u, 55u, 56u, 64u, 119u, 120u, 1000u, 4096u}) {
            std::string bytes = randomBytes(random, length);
            EXPECT_EQ(compressHex(compress, bytes), openSslHex(bytes)) << length;
        }
    }
}

}  // namespace
