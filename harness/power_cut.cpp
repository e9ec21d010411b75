// The power-cut file system: the system's page cache is modelled by an image of each database and
// journal file in this process's memory; writes change the image, a sync writes what changed since
// the last one to the real file and syncs it. Killing the process drops the images, as a power cut
// drops the page cache. Deleting a file is taken as reaching the disk at once. Names added to folders
// are noted (the calls that add them are wrapped here, for the whole process) and dropped by the cut
// unless their folder was synced afterwards.
#include "power_cut.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace harness {

namespace {

int entriesLog = -1;  // where this process notes its folder changes, once the model is installed

// The folder part of a path, resolved, and the name in it.
std::string canonicalEntry(const char* path) {
    const std::string text(path);
    const size_t slash = text.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : text.substr(0, slash);
    char resolved[PATH_MAX];
    if (!realpath(folder.c_str(), resolved)) return text;
    return std::string(resolved) + "/" + text.substr(slash == std::string::npos ? 0 : slash + 1);
}

void note(const std::string& line) {
    if (entriesLog < 0) return;
    const std::string text = line + "\n";
    if (write(entriesLog, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::_Exit(7);
}

void noteNewName(const char* path) {
    if (entriesLog >= 0) note("new " + canonicalEntry(path));
}

// A sync of a descriptor that is a folder makes the names in it durable.
void noteSync(int descriptor) {
    struct stat info;
    if (entriesLog < 0 || fstat(descriptor, &info) != 0 || !S_ISDIR(info.st_mode)) return;
    char link[64], target[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
    const ssize_t length = readlink(link, target, sizeof target - 1);
    if (length > 0) note("sync " + std::string(target, static_cast<size_t>(length)));
}

template <typename Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// What the program sees of one file, and the part of it the disk does not have yet.
struct Image {
    std::string bytes;
    size_t changedFrom = std::string::npos;  // first byte written since the last sync
    size_t changedTo = 0;                    // one past the last
    bool resized = false;                    // the size changed since the last sync
};

// Images outlive the connections that opened them, as the page cache outlives a file's close.
std::map<std::string, Image>& images() {
    static auto* const all = new std::map<std::string, Image>();
    return *all;
}

sqlite3_vfs* system() {
    static sqlite3_vfs* const real = sqlite3_vfs_find(nullptr);
    return real;
}

struct CutFile {
    sqlite3_file base;
    sqlite3_file* real;  // the system's file, stored right after this struct
    Image* image;
};

CutFile* cut(sqlite3_file* file) {
    return reinterpret_cast<CutFile*>(file);
}

int closeFile(sqlite3_file* file) {
    sqlite3_file* real = cut(file)->real;
    return real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
}

int readFile(sqlite3_file* file, void* out, int amount, sqlite3_int64 offset) {
    if (!cut(file)->image) return cut(file)->real->pMethods->xRead(cut(file)->real, out, amount, offset);
    const std::string& bytes = cut(file)->image->bytes;
    const size_t at = static_cast<size_t>(offset), wanted = static_cast<size_t>(amount);
    const size_t got = at < bytes.size() ? std::min(wanted, bytes.size() - at) : 0;
    if (got > 0) std::memcpy(out, bytes.data() + at, got);
    if (got == wanted) return SQLITE_OK;
    std::memset(static_cast<char*>(out) + got, 0, wanted - got);
    return SQLITE_IOERR_SHORT_READ;
}

int writeFile(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    if (!cut(file)->image) return cut(file)->real->pMethods->xWrite(cut(file)->real, data, amount, offset);
    Image& image = *cut(file)->image;
    const size_t at = static_cast<size_t>(offset), length = static_cast<size_t>(amount);
    if (image.bytes.size() < at + length) {
        image.bytes.resize(at + length);
        image.resized = true;
    }
    std::memcpy(&image.bytes[at], data, length);
    image.changedFrom = std::min(image.changedFrom, at);
    image.changedTo = std::max(image.changedTo, at + length);
    return SQLITE_OK;
}

int truncateFile(sqlite3_file* file, sqlite3_int64 size) {
    if (!cut(file)->image) return cut(file)->real->pMethods->xTruncate(cut(file)->real, size);
    Image& image = *cut(file)->image;
    if (static_cast<size_t>(size) < image.bytes.size()) {
        image.bytes.resize(static_cast<size_t>(size));
        image.resized = true;
        image.changedTo = std::min(image.changedTo, image.bytes.size());
    }
    return SQLITE_OK;
}

// The one moment written bytes reach the disk.
int syncFile(sqlite3_file* file, int flags) {
    CutFile* self = cut(file);
    sqlite3_file* real = self->real;
    if (!self->image) return real->pMethods->xSync(real, flags);
    Image& image = *self->image;
    int result = SQLITE_OK;
    if (image.changedFrom < image.changedTo)
        result = real->pMethods->xWrite(real, image.bytes.data() + image.changedFrom,
                                        static_cast<int>(image.changedTo - image.changedFrom),
                                        static_cast<sqlite3_int64>(image.changedFrom));
    if (result == SQLITE_OK && image.resized)
        result = real->pMethods->xTruncate(real, static_cast<sqlite3_int64>(image.bytes.size()));
    if (result == SQLITE_OK) result = real->pMethods->xSync(real, flags);
    if (result == SQLITE_OK) {
        image.changedFrom = std::string::npos;
        image.changedTo = 0;
        image.resized = false;
    }
    return result;
}

int fileSize(sqlite3_file* file, sqlite3_int64* size) {
    if (!cut(file)->image) return cut(file)->real->pMethods->xFileSize(cut(file)->real, size);
    *size = static_cast<sqlite3_int64>(cut(file)->image->bytes.size());
    return SQLITE_OK;
}

// Locks, control calls and the shared-memory index are the system's own.
int lockFile(sqlite3_file* file, int level) {
    return cut(file)->real->pMethods->xLock(cut(file)->real, level);
}
int unlockFile(sqlite3_file* file, int level) {
    return cut(file)->real->pMethods->xUnlock(cut(file)->real, level);
}
int checkReserved(sqlite3_file* file, int* out) {
    return cut(file)->real->pMethods->xCheckReservedLock(cut(file)->real, out);
}
int fileControl(sqlite3_file* file, int op, void* argument) {
    // Size hints would grow the real file behind the image's back.
    if (cut(file)->image && (op == SQLITE_FCNTL_SIZE_HINT || op == SQLITE_FCNTL_CHUNK_SIZE)) return SQLITE_OK;
    return cut(file)->real->pMethods->xFileControl(cut(file)->real, op, argument);
}
int sectorSize(sqlite3_file* file) {
    return cut(file)->real->pMethods->xSectorSize(cut(file)->real);
}
int deviceCharacteristics(sqlite3_file* file) {
    return cut(file)->real->pMethods->xDeviceCharacteristics(cut(file)->real);
}
int shmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
    return cut(file)->real->pMethods->xShmMap(cut(file)->real, region, size, extend, out);
}
int shmLock(sqlite3_file* file, int offset, int n, int flags) {
    return cut(file)->real->pMethods->xShmLock(cut(file)->real, offset, n, flags);
}
void shmBarrier(sqlite3_file* file) {
    cut(file)->real->pMethods->xShmBarrier(cut(file)->real);
}
int shmUnmap(sqlite3_file* file, int deleteFlag) {
    return cut(file)->real->pMethods->xShmUnmap(cut(file)->real, deleteFlag);
}
// No memory-mapped reads: every read goes through the image (or the system's read).
int fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
    *out = nullptr;
    return SQLITE_OK;
}
int unfetch(sqlite3_file*, sqlite3_int64, void*) {
    return SQLITE_OK;
}

const sqlite3_io_methods kMethods = {
    3,          closeFile,     readFile,    writeFile,  truncateFile,          syncFile, fileSize, lockFile,
    unlockFile, checkReserved, fileControl, sectorSize, deviceCharacteristics, shmMap,   shmLock,  shmBarrier,
    shmUnmap,   fetch,         unfetch,
};

// The image of a file just opened: what the disk holds, unless this process has one already.
bool loadImage(sqlite3_file* real, const std::string& name, Image*& out) {
    auto known = images().find(name);
    if (known != images().end()) {
        out = &known->second;
        return true;
    }
    sqlite3_int64 size = 0;
    if (real->pMethods->xFileSize(real, &size) != SQLITE_OK) return false;
    Image image;
    image.bytes.resize(static_cast<size_t>(size));
    if (size > 0 && real->pMethods->xRead(real, &image.bytes[0], static_cast<int>(size), 0) != SQLITE_OK)
        return false;
    out = &(images()[name] = std::move(image));
    return true;
}

int openFile(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    CutFile* self = cut(file);
    self->real = reinterpret_cast<sqlite3_file*>(self + 1);
    self->image = nullptr;
    file->pMethods = nullptr;
    const bool made = name && (flags & SQLITE_OPEN_CREATE) && access(name, F_OK) != 0;
    const int result = system()->xOpen(system(), name, self->real, flags, outFlags);
    if (result != SQLITE_OK) return result;
    if (made) noteNewName(name);
    file->pMethods = &kMethods;
    const bool journaled =
        name && (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL));
    if (!journaled) return SQLITE_OK;  // temporary files go straight to the system
    if (!loadImage(self->real, name, self->image)) {
        self->real->pMethods->xClose(self->real);
        file->pMethods = nullptr;
        return SQLITE_IOERR;
    }
    return SQLITE_OK;
}

int deleteFile(sqlite3_vfs*, const char* name, int syncDirectory) {
    images().erase(name);
    return system()->xDelete(system(), name, syncDirectory);
}

}  // namespace

void installPowerCutFileSystem(const std::string& entries) {
    static sqlite3_vfs vfs = {};
    if (entriesLog < 0) entriesLog = ::open(entries.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (vfs.zName) return;
    // Everything but opening and deleting files is the system's own (its functions read only what is
    // copied here).
    vfs = *system();
    vfs.pNext = nullptr;
    vfs.szOsFile = static_cast<int>(sizeof(CutFile)) + system()->szOsFile;
    vfs.zName = "power-cut";
    vfs.xOpen = openFile;
    vfs.xDelete = deleteFile;
    sqlite3_vfs_register(&vfs, 1);
}

int dropUnsyncedEntries(const std::string& entries) {
    std::vector<std::string> made;
    std::ifstream in(entries);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("new ", 0) == 0) {
            made.push_back(line.substr(4));
        } else if (line.rfind("sync ", 0) == 0) {
            // Names made before this sync of their folder are on the disk.
            const std::string folder = line.substr(5) + "/";
            made.erase(std::remove_if(made.begin(), made.end(),
                                      [&](const std::string& name) {
                                          return name.rfind(folder, 0) == 0 &&
                                                 name.find('/', folder.size()) == std::string::npos;
                                      }),
                       made.end());
        }
    }
    int dropped = 0;
    for (auto name = made.rbegin(); name != made.rend(); ++name) {
        std::error_code ignored;
        if (std::filesystem::remove_all(*name, ignored) > 0) ++dropped;
    }
    std::ofstream(entries, std::ios::trunc);
    return dropped;
}

}  // namespace harness

// The calls that add names to folders or sync them, wrapped for the whole process: a note, then the
// system's own call.
extern "C" {

int mkdir(const char* path, mode_t mode) {
    static const auto real = harness::next<int (*)(const char*, mode_t)>("mkdir");
    const int result = real(path, mode);
    if (result == 0) harness::noteNewName(path);
    return result;
}

int rename(const char* from, const char* to) {
    static const auto real = harness::next<int (*)(const char*, const char*)>("rename");
    const int result = real(from, to);
    if (result == 0) harness::noteNewName(to);
    return result;
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) {
    static const auto real =
        harness::next<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    const int result = real(fromFolder, from, toFolder, to, flags);
    if (result == 0 && toFolder == AT_FDCWD) harness::noteNewName(to);
    return result;
}

int link(const char* from, const char* to) {
    static const auto real = harness::next<int (*)(const char*, const char*)>("link");
    const int result = real(from, to);
    if (result == 0) harness::noteNewName(to);
    return result;
}

int fsync(int descriptor) {
    static const auto real = harness::next<int (*)(int)>("fsync");
    const int result = real(descriptor);
    if (result == 0) harness::noteSync(descriptor);
    return result;
}

int fdatasync(int descriptor) {
    static const auto real = harness::next<int (*)(int)>("fdatasync");
    const int result = real(descriptor);
    if (result == 0) harness::noteSync(descriptor);
    return result;
}

}  // extern "C"
