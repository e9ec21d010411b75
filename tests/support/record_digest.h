// The save record's digest worked out with OpenSSL, independently of the game's own SHA-1 and hex code.
#pragma once

#include <openssl/evp.h>

#include <string>

#include "SaveSalt.h"

/// Lower-case hex SHA-1 of the record body followed by the build's salt.
inline std::string independentRecordDigest(const std::string& body) {
    const std::string salted = body + ZORVANT_SAVE_SALT;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(salted.data(), salted.size(), digest, &length, EVP_sha1(), nullptr);
    static const char kHex[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        text.push_back(kHex[digest[i] >> 4]);
        text.push_back(kHex[digest[i] & 15]);
    }
    return text;
}
