// Checks a store file's save record the way the game reads it: digest, Base64, JSON, version.
#pragma once

#include <string>

namespace harness {

/// True when the file holds a record the game would load; otherwise `why` says what is wrong.
bool recordVerifies(const std::string& storeFile, std::string& why);
/// The record's JSON document as stored (for comparing states), or "" when it does not verify.
std::string recordDocument(const std::string& storeFile);

}  // namespace harness
