// SHA-1 (FIPS 180-1) computed incrementally: the digest that signs the save record.
#pragma once

#include <cstddef>
#include <cstdint>

class SHA1 {
  public:
    SHA1();

    /// Feeds `length` more bytes; may be called any number of times.
    void addBytes(const char* data, int length);
    /// The 20-byte digest of everything fed so far, in a newly allocated buffer that the caller
    /// frees with free(). Feeding may continue afterwards as if the digest had not been taken.
    unsigned char* getDigest();

  private:
    uint32_t state[5];
    uint64_t totalBytes = 0;
    unsigned char pending[64];
    size_t pendingBytes = 0;
};
