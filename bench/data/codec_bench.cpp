// SHA-1 and Base64 of the save record beside OpenSSL's, on 1 MiB.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdlib>
#include <random>
#include <string>

#include "common/SHA1.h"
#include "common/SHA1Blocks.h"
#include "common/ZBase64.h"

namespace {

// Measures hashing and Base64 throughput over one shared buffer of pseudo-random bytes, so the
// project's code and OpenSSL's work on identical input. The buffer is built on first use and then
// kept, which puts its cost outside the timed loops as long as each benchmark fetches it before
// looping. Each loop passes its result to DoNotOptimize so the compiler cannot drop the work, and
// reports its rate in bytes of unencoded data.
const std::string& mebibyte() {
    static const std::string bytes = [] {
        // The fixed seed gives the same bytes on every run, which keeps timings comparable.
        std::mt19937 random(1);
        std::string data(1 << 20, '\0');
        for (char& c : data) c = static_cast<char>(random() & 0xff);
        return data;
    }();
    return bytes;
}

void BM_Sha1(benchmark::State& state) {
    const std::string& data = mebibyte();
    for (auto _ : state) {
        // A new object per pass, so each pass hashes the buffer from the initial state.
        SHA1 sha;
        sha.addBytes(data.data(), static_cast<int>(data.size()));
        unsigned char* digest = sha.getDigest();
        benchmark::DoNotOptimize(digest);
        // The digest is the caller's to free; without this each iteration would leak one. The
        // release is part of the timed work.
        std::free(digest);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_Sha1);

// Times the portable block function alone, without the SHA1 class around it.
void BM_Sha1Portable(benchmark::State& state) {
    const std::string& data = mebibyte();
    for (auto _ : state) {
        // Set again on each pass because compressPortable updates the words in place. These are
        // SHA-1's standard starting values.
        uint32_t words[5] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u};
        // 1,048,576 / 64 is exactly 16,384 blocks, so no tail is left over. No padding block is
        // added, so the words are not the finished SHA-1 of the data.
        sha1_blocks::compressPortable(words, reinterpret_cast<const unsigned char*>(data.data()),
                                      data.size() / 64);
        benchmark::DoNotOptimize(words);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_Sha1Portable);

void BM_OpenSslSha1(benchmark::State& state) {
    const std::string& data = mebibyte();
    // Large enough for any EVP digest; SHA-1 fills 20 bytes of it.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    for (auto _ : state) {
        EVP_Digest(data.data(), data.size(), digest, &size, EVP_sha1(), nullptr);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_OpenSslSha1);

void BM_Base64Encode(benchmark::State& state) {
    const std::string& data = mebibyte();
    // One codec serves every pass; only the returned string is new each time.
    ZBase64 codec;
    for (auto _ : state) {
        std::string text =
            codec.Encode(reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_Base64Encode);

void BM_OpenSslEncodeBlock(benchmark::State& state) {
    const std::string& data = mebibyte();
    for (auto _ : state) {
        // Allocated per call like ZBase64's result, so both sides pay for their output buffer.
        std::string text(4 * ((data.size() + 2) / 3) + 1, '\0');
        // EVP_EncodeBlock writes a terminating NUL after the text, hence the extra byte: 1,048,576
        // bytes make 349,526 groups of 4 characters, 1,398,104 in total, and the buffer holds
        // 1,398,105.
        int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&text[0]),
                                      reinterpret_cast<const unsigned char*>(data.data()),
                                      static_cast<int>(data.size()));
        benchmark::DoNotOptimize(written);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_OpenSslEncodeBlock);

void BM_Base64Decode(benchmark::State& state) {
    const std::string& data = mebibyte();
    ZBase64 codec;
    // Encoded once before the loop, so only decoding is timed.
    std::string text =
        codec.Encode(reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
    for (auto _ : state) {
        int count = 0;
        std::string bytes = codec.Decode(text.data(), static_cast<int>(text.size()), count);
        benchmark::DoNotOptimize(bytes.data());
    }
    // Counts the decoded mebibyte, not the longer Base64 text, so the rate compares directly with
    // the encoding benchmarks.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_Base64Decode);

}  // namespace
