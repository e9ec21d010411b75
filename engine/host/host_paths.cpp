// Resource root and save-file locations of the desktop host.
#include "engine/host/host_paths.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

namespace zen {

std::string resourceRootFromEnvironment(const std::string& builtIn) {
    const char* value = std::getenv("ZORVANT_ASSETS");
    return value && *value ? value : builtIn;
}

bool makeDirectories(const std::string& path) {
    if (path.empty()) return false;
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
    }
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string defaultSaveFile() {
    std::string dataHome;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') {
        dataHome = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) return "";
        dataHome = std::string(home) + "/.local/share";
    }
    const std::string directory = dataHome + "/zorvant";
    makeDirectories(directory);
    return directory + "/save.db";
}

}  // namespace zen
