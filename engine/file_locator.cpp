// Resource look-up under the root, the search directory first, and the once-per-name missing-asset report.
#include "engine/file_locator.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

namespace zen {

namespace {

// Turns resource names into paths of existing regular files, trying the search directory under the
// root before the root itself, and reads files whole. Look-up itself reports nothing: callers pass
// an empty result to reportMissingAsset(), which records each name once in state shared by the
// whole process. The size check reports through the same function, and checkAssetFolder() can mute
// the lines on stderr while names are still recorded.
std::string joinPath(const std::string& directory, const std::string& name) {
    if (directory.empty()) return name;
    if (directory.back() == '/') return directory + name;
    return directory + "/" + name;
}

bool isRegularFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The vector keeps the order of the reports and the set rejects repeats; both must be cleared
// together, or a forgotten name would never be reported again.
struct MissingAssets {
    std::vector<std::string> names;
    std::set<std::string> seen;
    bool folderMissing = false;  // said once; every asset in it is missing too, without a line each
};

MissingAssets& missingAssets() {
    // Allocated once and never deleted, so it can still be used while other static objects are
    // being destroyed at exit.
    static MissingAssets* const assets = new MissingAssets();
    return *assets;
}

}  // namespace

FileLocator& FileLocator::shared() {
    static FileLocator* const locator = new FileLocator();
    return *locator;
}

void FileLocator::setResourceRoot(const std::string& directory) {
    root = directory.empty() ? "." : directory;
}

void FileLocator::setSearchDirectory(const std::string& directory) {
    searchDirectory = directory;
}

std::string FileLocator::fullPath(const std::string& name) const {
    if (name.empty()) return "";
    // An absolute name bypasses both the root and the search directory.
    if (name.front() == '/') return isRegularFile(name) ? name : "";
    if (!searchDirectory.empty()) {
        const std::string candidate = joinPath(joinPath(root, searchDirectory), name);
        if (isRegularFile(candidate)) return candidate;
    }
    const std::string candidate = joinPath(root, name);
    return isRegularFile(candidate) ? candidate : "";
}

bool FileLocator::isInSearchDirectory(const std::string& path) const {
    if (searchDirectory.empty()) return false;
    // Joining with an empty name adds the closing slash, so root "." and directory "hd" give
    // "./hd/", which does not match "./hd2/a.png".
    const std::string prefix = joinPath(joinPath(root, searchDirectory), "");
    return path.compare(0, prefix.size(), prefix) == 0;
}

bool FileLocator::readFile(const std::string& path, std::string& contents) {
    if (path.empty()) return false;
    // A directory opens as a stream that reads as empty; it is no file.
    struct stat status;
    if (stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // Tests the input stream, not the buffer: copying an empty file sets the buffer's fail bit,
    // yet that is a successful read of no bytes. On failure, contents is left as it was.
    if (in.bad()) return false;
    contents = buffer.str();
    return true;
}

void reportMissingAsset(const std::string& name, const std::string& why) {
    MissingAssets& assets = missingAssets();
    // The insertion doubles as the test for a repeat, so a second report is dropped even if its
    // reason differs.
    if (!assets.seen.insert(name).second) return;
    assets.names.push_back(name);
    if (assets.folderMissing) return;
    if (why.empty())
        std::fprintf(stderr, "missing asset: %s\n", name.c_str());
    else
        std::fprintf(stderr, "missing asset: %s (%s)\n", name.c_str(), why.c_str());
}

bool isWithinAssetCap(const std::string& name, const std::string& fullPath, long long cap, const char* what) {
    struct stat status;
    // A file that cannot be examined passes, leaving the failure to whoever reads it. The cap is
    // inclusive: with 262144, a file of that size passes and one of 262145 bytes is reported.
    if (stat(fullPath.c_str(), &status) != 0 || status.st_size <= cap) return true;
    reportMissingAsset(name, std::to_string(status.st_size) + " bytes: more than the " + std::to_string(cap) +
                                 " bytes " + what + " may have");
    return false;
}

const std::vector<std::string>& reportedMissingAssets() {
    return missingAssets().names;
}

void clearReportedMissingAssets() {
    missingAssets().names.clear();
    missingAssets().seen.clear();
    missingAssets().folderMissing = false;
}

bool checkAssetFolder(const std::string& root) {
    struct stat status;
    // An empty root counts as present and prints nothing.
    if (root.empty() || (stat(root.c_str(), &status) == 0 && S_ISDIR(status.st_mode))) return true;
    std::fprintf(stderr, "missing asset: %s (the asset folder is not there: nothing can be drawn or heard)\n",
                 root.c_str());
    // From here on reportMissingAsset() records names silently, until clearReportedMissingAssets()
    // resets the flag.
    missingAssets().folderMissing = true;
    return false;
}

}  // namespace zen
