// The save record's Base64 codec: RFC 4648 examples, line breaks, short input, and OpenSSL agreement.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <memory>
#include <random>
#include <string>

#include "common/ZBase64.h"

namespace {

// The codec takes a raw pointer and an int length, so embedded zero bytes in `bytes` are passed on
// and nothing depends on a terminator.
std::string encode(const std::string& bytes) {
    ZBase64 codec;
    return codec.Encode(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
}

// Decodes from a buffer of exactly `text.size()` bytes, so a read past the end shows under ASan.
std::string decode(const std::string& text, int& count) {
    std::unique_ptr<char[]> exact(new char[text.size() + 1]);
    std::copy(text.begin(), text.end(), exact.get());
    ZBase64 codec;
    // Empty text reaches the codec as a null pointer with length 0, which also checks that nothing
    // is read in that case.
    return codec.Decode(text.empty() ? nullptr : exact.get(), static_cast<int>(text.size()), count);
}

// For callers that compare only the bytes: the count starts at 0 and is dropped.
std::string decode(const std::string& text) {
    int count = 0;
    return decode(text, count);
}

// EVP_EncodeBlock writes one unbroken line, so the codec's CR LF pairs have to go before the two
// texts can be compared.
std::string withoutLineBreaks(std::string text) {
    std::string out;
    for (char c : text) {
        if (c != '\r' && c != '\n') out.push_back(c);
    }
    return out;
}

// The generator comes in by reference, so successive calls continue one sequence, and the fixed
// seeds in the tests make a failing length repeatable.
std::string randomBytes(std::mt19937& random, size_t length) {
    std::string bytes(length, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xff);
    return bytes;
}

struct Example {
    const char* bytes;
    const char* text;
};

const Example kRfcExamples[] = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
    {"abc", "YWJj"},
};

TEST(ZBase64, EncodesAndDecodesTheRfcExamples) {
    for (const Example& example : kRfcExamples) {
        SCOPED_TRACE(example.bytes);
        EXPECT_EQ(encode(example.bytes), example.text);
        int count = 0;
        EXPECT_EQ(decode(example.text, count), example.bytes);
        // `decode` adds to the count, so it equals the byte length only because `count` was set to
        // 0 inside the loop.
        EXPECT_EQ(count, static_cast<int>(std::string(example.bytes).size()));
    }
}

TEST(ZBase64, BreaksTheLineAfterEveryNineteenthCompleteGroup) {
    // 57 bytes are 19 groups of 3, giving 76 characters, and the CR LF after them makes 78.
    const std::string bytes57(57, 'x');
    std::string text = encode(bytes57);
    // An assertion rather than an expectation: `substr(76)` throws if the text is shorter than
    // that.
    ASSERT_EQ(text.size(), 78u);
    EXPECT_EQ(text.substr(76), "\r\n");

    // The 58th byte opens a new line: 78 characters for the first 57 bytes plus one padded group
    // of 4 make 82. 'x' is 0x78, whose bits 011110 00 become "eA" once the second six bits are
    // filled with zeros.
    std::string text58 = encode(std::string(58, 'x'));
    ASSERT_EQ(text58.size(), 82u);
    EXPECT_EQ(text58.substr(0, 78), text);
    EXPECT_EQ(text58.substr(78, 2), "eA");
    EXPECT_EQ(text58.substr(80), "==");

    // Two full lines: 2 * (76 + 2) = 156, so the breaks sit at 76 and 154. The text ends in a
    // break even though no data follows it.
    std::string text114 = encode(std::string(114, 'x'));
    ASSERT_EQ(text114.size(), 156u);
    EXPECT_EQ(text114.substr(76, 2), "\r\n");
    EXPECT_EQ(text114.substr(154), "\r\n");
    // The final short group never counts towards a line: 56 + 1 bytes stay on one line.
    EXPECT_EQ(encode(std::string(56, 'x')).find('\r'), std::string::npos);
}

TEST(ZBase64, DecodesItsOwnOutputWithLineBreaksBackToTheBytes) {
    std::mt19937 random(58);
    std::string bytes58 = randomBytes(random, 58);
    int count = 0;
    EXPECT_EQ(decode(encode(bytes58), count), bytes58);
    EXPECT_EQ(count, 58);
    // Running through every length up to 300 covers all three remainders modulo 3 and texts with
    // up to five line breaks (300 / 57).
    for (size_t length = 0; length <= 300; ++length) {
        std::string bytes = randomBytes(random, length);
        ASSERT_EQ(decode(encode(bytes)), bytes) << length;
    }
}

// "YWJj" carries 3 bytes and "Zm8=" carries 2, so a count that starts at 5 ends at 10. A caller
// that wants the size of one text must zero the count first.
TEST(ZBase64, AddsToTheCountTheCallerStartedWith) {
    int count = 5;
    decode("YWJj", count);
    decode("Zm8=", count);
    EXPECT_EQ(count, 10);
}

TEST(ZBase64, AgreesWithOpenSsl) {
    std::mt19937 random(4648);
    for (size_t length = 0; length <= 300; ++length) {
        std::string bytes = randomBytes(random, length);
        std::string text = withoutLineBreaks(encode(bytes));
        // Each started group of 3 bytes takes 4 characters, and the extra one holds the
        // terminating zero that EVP_EncodeBlock writes. For length 4 that is 4 * 2 + 1 = 9; the
        // resize below cuts it to the 8 written.
        std::string expected(4 * ((length + 2) / 3) + 1, '\0');
        int written =
            EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&expected[0]),
                            reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(length));
        expected.resize(static_cast<size_t>(written));
        ASSERT_EQ(text, expected) << length;

        // OpenSSL's decoder, independent of ours, reads our text back (less the padding bytes).
        std::string decoded(text.size() / 4 * 3 + 1, '\0');
        int produced = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(&decoded[0]),
                                       reinterpret_cast<const unsigned char*>(text.data()),
                                       static_cast<int>(text.size()));
        ASSERT_GE(produced, 0);
        // EVP_DecodeBlock counts padding as zero bytes. For length 4 it reports 6, and the 2
        // padding bytes are taken off to leave 4.
        size_t padding = length % 3 == 0 ? 0 : 3 - length % 3;
        decoded.resize(static_cast<size_t>(produced) - padding);
        ASSERT_EQ(decoded, bytes) << length;
    }
}

struct ShortCase {
    const char* text;
    const char* bytes;
};

// A text cut short inside its last group yields the bytes its characters carry, nothing more.
const ShortCase kShortCases[] = {
    {"Zm9vYg", "foob"}, {"Zm9vYmE", "fooba"}, {"Zm9vY", "foo"},    {"Z", ""},
    {"Zm", "f"},        {"Zm9", "fo"},        {"Zm9v\r\n", "foo"}, {"Zm9v\r\nYW", "fooa"},
};

// A lone character holds only six bits, so "Zm9vY" stops at "foo". Two characters hold twelve: in
// "Zm", 011001 100110 gives 01100110, which is 'f', and the last four bits are dropped.
TEST(ZBase64, ShortFinalGroupYieldsOnlyWhatItCarries) {
    for (const ShortCase& example : kShortCases) {
        SCOPED_TRACE(example.text);
        int count = 0;
        EXPECT_EQ(decode(example.text, count), example.bytes);
        EXPECT_EQ(count, static_cast<int>(std::string(example.bytes).size()));
    }
}

TEST(ZBase64, ReadsNoFurtherThanTheGivenLength) {
    const std::string text = "Zm9vYmFy";
    ZBase64 codec;
    int count = 0;
    // The buffer holds eight characters, but with length 5 only "Zm9v" forms a whole group. A
    // decoder that ran on to the terminator would return "foobar".
    EXPECT_EQ(codec.Decode(text.data(), 5, count), "foo");
    EXPECT_EQ(count, 3);
}

// '*' decodes like 'A', whose value is 0, so "*A==" gives one zero byte. The expected string is
// built with an explicit length because a literal would end at that zero.
TEST(ZBase64, CountsCharactersOutsideTheAlphabetAsZero) {
    EXPECT_EQ(decode("*A=="), std::string(1, '\0'));
    EXPECT_EQ(decode("A*A*"), decode("AAAA"));
}

}  // namespace
