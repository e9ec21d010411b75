// Resource root and save-file locations of the desktop host.
#include "engine/host/host_paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace zen {

std::string resourceRootFromEnvironment(const std::string& builtIn) {
    const char* value = std::getenv("ZORVANT_ASSETS");
    return value && *value ? value : builtIn;
}

std::string resourceRootBeside(const std::string& executable, const std::vector<std::string>& candidates,
                               const std::string& marker) {
    namespace fs = std::filesystem;
    // A bare program name has no parent path, so the search ends here instead of running against
    // the working directory.
    const fs::path directory = fs::path(executable).parent_path();
    if (directory.empty()) return "";
    for (const std::string& candidate : candidates) {
        // Folds ".." as text: "/opt/bin" with "../share" gives "/opt/share".
        const fs::path root = (directory / candidate).lexically_normal();
        struct stat info;
        if (stat((root / marker).c_str(), &info) == 0 && S_ISREG(info.st_mode)) return root.string();
    }
    return "";
}

std::string executablePath() {
    char path[4096];
    // readlink adds no terminating zero, so the string below is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    // a full buffer may be a cut path
    if (length <= 0 || static_cast<size_t>(length) >= sizeof path) return "";
    return std::string(path, static_cast<size_t>(length));
}

namespace {

// A new folder's name reaches the disk only once the folder holding it is synced.
void syncParent(const std::string& path) {
    const size_t slash = path.rfind('/');
    // "a/b" gives "a", "/a" gives "/", and a plain "a" gives the working directory.
    const std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int folder = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Syncing is best effort; a parent that cannot be opened does not fail the creation.
    if (folder < 0) return;
    fsync(folder);
    ::close(folder);
}

}  // namespace

bool makeDirectories(const std::string& path) {
    if (path.empty()) return false;
    // Creates each prefix in turn: "/a/b" makes "/a", then "/a/b". The search starts at 1 so that
    // a leading slash does not yield an empty first part.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        // Private to the user, as the base-directory rules ask of the folders they name.
        if (mkdir(part.c_str(), 0700) == 0)
            syncParent(part);
        else if (errno != EEXIST)
            return false;
        if (slash == std::string::npos) break;
    }
    struct stat info;
    // EEXIST above may also mean a plain file of that name, so the end result is checked.
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string defaultSaveFile() {
    std::string dataHome;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Only an absolute path counts; a relative one is ignored and HOME is used.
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
