// Files the program writes for the user (records, dumps, screenshots): written whole or reported.
#pragma once

#include <string>

namespace zen {

/// Writes `bytes` to `path`, replacing it; true only once the data is flushed and the file closed
/// without error (a full disk fails here, not silently). `why` gets the system's words on failure.
bool writeOutputFile(const std::string& path, const std::string& bytes, std::string& why);

}  // namespace zen
