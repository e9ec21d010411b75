// Output files: a write that the system buffers can still fail at the flush or at the close, so both
// are checked.
#include "engine/output_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace zen {

bool writeOutputFile(const std::string& path, const std::string& bytes, std::string& why) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        why = std::strerror(errno);
        return false;
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
    int error = written ? 0 : errno;
    if (std::fclose(file) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written) why = std::strerror(error ? error : EIO);
    return written;
}

}  // namespace zen
