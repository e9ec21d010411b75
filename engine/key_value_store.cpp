// The key-value store on one SQLite file: WAL journal synced at every commit, prepared statements,
// buffered sets committed in one transaction, one program at a time on a file; any failure of the
// file is reported once and the store goes on in memory.
#include "engine/key_value_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <utility>
#include <vector>

namespace zen {

namespace {

// A prepared statement that finalizes itself.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) statement = nullptr;
    }
    ~Statement() { sqlite3_finalize(statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return statement; }
    explicit operator bool() const { return statement != nullptr; }

  private:
    sqlite3_stmt* statement = nullptr;
};

bool execute(sqlite3* db, const char* sql) {
    Statement statement(db, sql);
    if (!statement) return false;
    int result;
    while ((result = sqlite3_step(statement.get())) == SQLITE_ROW) {
    }
    return result == SQLITE_DONE;
}

bool readColumn(sqlite3_stmt* statement, int column, std::variant<long long, std::string>& out) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER:
            out = static_cast<long long>(sqlite3_column_int64(statement, column));
            return true;
        case SQLITE_TEXT: {
            const unsigned char* text = sqlite3_column_text(statement, column);
            out = std::string(reinterpret_cast<const char*>(text),
                              static_cast<size_t>(sqlite3_column_bytes(statement, column)));
            return true;
        }
        default:
            return false;
    }
}

const char* const kDiskFull = "the disk is full";
const char* const kTooLong = "the path is too long";

// SQLite's own limit on a file name (with the journal's suffix), and the longest of ours beside it.
const size_t kLongestSqlitePath = 512;
const size_t kLongestSuffix = 24;

// What is wrong with the file, in words a player can act on.
std::string describeFailure(sqlite3* db) {
    switch (sqlite3_errcode(db)) {
        case SQLITE_NOTADB:
            return "not a database";
        case SQLITE_CORRUPT:
            return "corrupt";
        case SQLITE_READONLY:
            return "read-only";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "locked by another program";
        case SQLITE_FULL:
            return kDiskFull;
        default:
            return sqlite3_errmsg(db);
    }
}

// Every committed row; the statement is finalised on return, before any close of the connection
// (a live statement keeps the connection and its file open).
void copyRows(sqlite3* db, std::map<std::string, std::variant<long long, std::string>>& rows) {
    Statement all(db, "SELECT key, value FROM kv");
    while (all && sqlite3_step(all.get()) == SQLITE_ROW) {
        std::variant<long long, std::string> value;
        const unsigned char* key = sqlite3_column_text(all.get(), 0);
        if (key && readColumn(all.get(), 1, value)) rows[reinterpret_cast<const char*>(key)] = value;
    }
}

// The file's own consistency check; damage (a truncated file, random pages) fails it.
bool isIntact(sqlite3* db) {
    Statement check(db, "PRAGMA quick_check");
    if (!check || sqlite3_step(check.get()) != SQLITE_ROW) return false;
    const unsigned char* verdict = sqlite3_column_text(check.get(), 0);
    return verdict && std::string(reinterpret_cast<const char*>(verdict)) == "ok";
}

// True when the database has tables but not ours: some other program's file.
bool hasForeignTables(sqlite3* db) {
    Statement tables(db, "SELECT name FROM sqlite_master WHERE type = 'table'");
    bool any = false, ours = false;
    while (tables && sqlite3_step(tables.get()) == SQLITE_ROW) {
        const unsigned char* name = sqlite3_column_text(tables.get(), 0);
        any = true;
        ours = ours || (name && std::string(reinterpret_cast<const char*>(name)) == "kv");
    }
    return any && !ours;
}

// Closes a connection whose statements are all finalised; one still open would keep the file open.
void closeConnection(sqlite3*& db) {
    if (sqlite3_close(db) != SQLITE_OK) sqlite3_close_v2(db);
    db = nullptr;
}

// The directory part of a file path ("." for a bare name).
std::string directoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A rename or a new name reaches the disk only once its directory is synced.
void syncDirectory(const std::string& path) {
    const int directory = ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0) return;
    fsync(directory);
    ::close(directory);
}

// Size of a regular file, -1 when there is none.
long long fileSize(const std::string& path) {
    struct stat status;
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return -1;
    return static_cast<long long>(status.st_size);
}

// Gives `from` the name `to` unless that name exists; `from` stays where it was when it cannot.
bool renameIfFree(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
#endif
    // Where there is no no-replace move, a link makes the name (and fails when it exists).
    if (link(from.c_str(), to.c_str()) == 0) {
        unlink(from.c_str());
        return true;
    }
    if (errno == EEXIST) return false;
    // A file system without links (the page's): the callers hold the store's lock, so no other copy
    // of the game makes the name meanwhile.
    struct stat taken;
    if (lstat(to.c_str(), &taken) == 0) {
        errno = EEXIST;
        return false;
    }
    return rename(from.c_str(), to.c_str()) == 0;
}

// Words for an errno of the file system.
std::string describeErrno(int error) {
    if (error == ENOSPC || error == EDQUOT) return kDiskFull;
    if (error == ENAMETOOLONG) return kTooLong;
    if (error == EACCES || error == EPERM || error == EROFS) return "read-only";
    return std::strerror(error);
}

// True when the folder of `path` has no room left for this program.
bool folderIsFull(const std::string& path) {
    struct statvfs space;
    if (statvfs(directoryOf(path).c_str(), &space) != 0) return false;
    return (geteuid() == 0 ? space.f_bfree : space.f_bavail) == 0;
}

// Makes an initialised store file at `path` through a temporary name of this process's own; it is
// on the disk, complete, before it gets the store's name, and the name is on the disk before this
// returns. Only the caller holding the store's lock makes one. "" when made, else what failed (and
// nothing of it is left).
std::string createFile(const std::string& path, bool replace) {
    std::string made;
    int file = -1;
    for (int attempt = 0; attempt < 100 && file < 0; ++attempt) {
        made = path + "-new" + std::to_string(getpid()) + (attempt ? "-" + std::to_string(attempt) : "");
        file = ::open(made.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (file < 0 && errno != EEXIST) return describeErrno(errno);
    }
    if (file < 0) return "no free temporary name beside it";
    ::close(file);
    sqlite3* fresh = nullptr;
    // The table is made with a rollback journal, whose commit syncs the file itself; the switch to WAL
    // afterwards is one more synced write of the header.
    bool ready =
        sqlite3_open_v2(made.c_str(), &fresh, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        execute(fresh, "PRAGMA synchronous=FULL") &&
        execute(fresh, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)") &&
        execute(fresh, "PRAGMA journal_mode=WAL");
    std::string reason = ready ? "" : (fresh ? describeFailure(fresh) : "out of memory");
    const int systemError = fresh ? sqlite3_system_errno(fresh) : 0;
    ready = sqlite3_close(fresh) == SQLITE_OK && ready;
    // The temporary name is this process's, and so are the journals its connection made.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) unlink((made + suffix).c_str());
    // A full disk can leave the file short even when every call said yes: only a whole one is moved.
    ready = ready && fileSize(made) > 0;
    if (ready) {
        const int written = ::open(made.c_str(), O_RDONLY | O_CLOEXEC);
        ready = written >= 0 && fsync(written) == 0;
        if (!ready) reason = describeErrno(errno);
        if (written >= 0) ::close(written);
    }
    if (ready && (replace ? rename(made.c_str(), path.c_str()) == 0 : renameIfFree(made, path))) {
        syncDirectory(path);
        return "";
    }
    if (ready) reason = describeErrno(errno);
    unlink(made.c_str());
    if (systemError == ENOSPC || folderIsFull(path)) return kDiskFull;
    return reason.empty() || reason == "not an error" ? "it could not be made" : reason;
}

// What a path names when it is not a regular file ("" when it is one or nothing is there).
std::string kindOf(const struct stat& status) {
    if (S_ISREG(status.st_mode)) return "";
    if (S_ISDIR(status.st_mode)) return "a directory";
    if (S_ISFIFO(status.st_mode)) return "a FIFO";
    if (S_ISSOCK(status.st_mode)) return "a socket";
    if (S_ISCHR(status.st_mode)) return "a character device";
    if (S_ISBLK(status.st_mode)) return "a block device";
    return "not a regular file";
}

// The path as SQLite will see it, absolute.
std::string absolutePath(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    char here[4096];
    return getcwd(here, sizeof here) ? std::string(here) + "/" + path : path;
}

// Percent-escapes a path for an SQLite file URI.
std::string uriOf(const std::string& path) {
    std::string uri = "file:";
    for (char c : path) {
        if (c == '?' || c == '#' || c == '%') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    return uri;
}

// A byte copy; false when either end fails.
bool copyFile(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    if (!in || !out) return false;
    out << in.rdbuf();
    out.close();
    return !in.bad() && static_cast<bool>(out);
}

// Every row of a file this program cannot or may not write (a read-only folder or mount, a full
// disk, a store another copy keeps): the file and its journal are read from a private copy, since a
// WAL file is read only where its index can be made beside it. Without room for a copy the file is
// read as it stands, ignoring its journal.
void readPrivateCopy(const std::string& path,
                     std::map<std::string, std::variant<long long, std::string>>& rows) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zorvant-store-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    sqlite3* db = nullptr;
    std::string copy;
    if (mkdtemp(name.data())) {
        copy = std::string(name.data()) + "/store.db";
        bool copied = copyFile(path, copy);
        if (copied && fileSize(path + "-wal") > 0) copied = copyFile(path + "-wal", copy + "-wal");
        if (!copied || sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            db = nullptr;
        }
    }
    if (!db && sqlite3_open_v2((uriOf(path) + "?immutable=1").c_str(), &db,
                               SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        db = nullptr;
    }
    if (db) {
        copyRows(db, rows);
        closeConnection(db);
    }
    if (!copy.empty()) {
        for (const char* suffix : {"", "-wal", "-shm"}) unlink((copy + suffix).c_str());
        rmdir(name.data());
    }
}

}  // namespace

KeyValueStore& KeyValueStore::shared() {
    static KeyValueStore* const store = new KeyValueStore();
    return *store;
}

KeyValueStore::~KeyValueStore() {
    close();
}

void KeyValueStore::open(const std::string& path) {
    close();
    memory.clear();
    reported = false;
    heldElsewhere = false;
    diskFull = false;
    writeFailed = false;
    fault.clear();
    storePath.clear();
    if (path.empty()) return;
    if (absolutePath(path).size() + kLongestSuffix > kLongestSqlitePath) {
        reportOnce("cannot use " + path + " (" + kTooLong + ")");
        return;
    }
    // Only a regular file is a store: opening a FIFO or a device could hang or read endless bytes.
    struct stat status;
    const bool exists = stat(path.c_str(), &status) == 0;
    if (!exists && errno != ENOENT) {
        reportOnce("cannot open " + path + " (" + describeErrno(errno) + ")");
        return;
    }
    if (exists && !kindOf(status).empty()) {
        reportOnce("cannot open " + path + " (it is " + kindOf(status) + ", not a file)");
        return;
    }
    // One copy of the game at a time keeps the store: the one holding the lock file beside it. The
    // lock file is never replaced nor removed, so every copy locks the same file, and it is taken
    // before the store is made, read or replaced.
    const std::string lockPath = path + "-lock";
    int lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0600);
    if (lock < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        lock = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    std::string reason;
    if (lock < 0) {
        const int error = errno;
        reason = error == ENOENT ? "its folder does not exist" : describeErrno(error);
        if (error != ENOENT && folderIsFull(path)) reason = kDiskFull;
    } else if (fstat(lock, &status) != 0) {
        reason = describeErrno(errno);
    } else if (!kindOf(status).empty()) {
        reason = lockPath + " is " + kindOf(status) + ", not a file";
    } else if (flock(lock, LOCK_EX | LOCK_NB) != 0) {
        heldElsewhere = errno == EWOULDBLOCK;
        reason = heldElsewhere ? "in use by another copy of the game" : describeErrno(errno);
    }
    if (!reason.empty()) {
        if (lock >= 0) ::close(lock);
        diskFull = reason == kDiskFull;
        // What the store holds still counts for this run, read without touching it.
        if (exists) readPrivateCopy(path, memory);
        reportOnce("cannot use " + path + " (" + reason + ")");
        return;
    }
    holdDescriptor = lock;
    storePath = path;
    reason = prepareFile(path);
    if (reason.empty()) reason = connect();
    if (!reason.empty()) {
        diskFull = reason == kDiskFull;
        readPrivateCopy(path, memory);
        release();
        reportOnce("cannot use " + path + " (" + reason + ")");
    }
}

std::string KeyValueStore::prepareFile(const std::string& path) {
    struct stat status;
    if (stat(path.c_str(), &status) != 0) {
        if (errno != ENOENT) return describeErrno(errno);
        // A new store is made under another name and moved into place complete, so a crash while it
        // is made never leaves an empty file under the store's name.
        return createFile(path, false);
    }
    if (status.st_size != 0) return "";
    // A 0-byte store holds nothing (a full disk at a first start once left such files): it is made
    // anew. A journal beside it may hold the record, and SQLite drops the journal of an empty file, so
    // the pair is first kept aside under names of their own.
    if (access(directoryOf(path).c_str(), W_OK) != 0) return "read-only";
    const long long journal = fileSize(path + "-wal");
    if (journal > 0) {
        std::string aside;
        for (int n = 1; n < 1000 && aside.empty(); ++n) {
            const std::string name = path + "-empty" + std::to_string(n);
            struct stat taken;
            if (lstat(name.c_str(), &taken) != 0 && lstat((name + "-wal").c_str(), &taken) != 0 &&
                renameIfFree(path, name))
                aside = name;
        }
        if (aside.empty() || !renameIfFree(path + "-wal", aside + "-wal")) {
            if (!aside.empty()) rename(aside.c_str(), path.c_str());
            return "it is empty but its journal is not, and the two cannot be kept aside";
        }
        syncDirectory(path);
        std::fprintf(stderr,
                     "key-value store: %s was empty beside a journal of %lld bytes; the two are kept as %s "
                     "and %s-wal, and a new store is made\n",
                     path.c_str(), journal, aside.c_str(), aside.c_str());
        return createFile(path, false);
    }
    return createFile(path, true);
}

std::string KeyValueStore::connect() {
    const std::string& path = storePath;
    // A file in a folder or on a mount this program cannot write is only read.
    if (access(path.c_str(), W_OK) != 0 || access(directoryOf(path).c_str(), W_OK) != 0) return "read-only";
    // Never made here: only createFile makes a store, under the lock.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::string reason = db ? describeFailure(db) : "out of memory";
        if (db && (sqlite3_system_errno(db) == ENOSPC || folderIsFull(path))) reason = kDiskFull;
        if (db) closeConnection(db);
        return reason;
    }
    // Everything is checked before the first write, so a file the store cannot use keeps its bytes.
    std::string reason;
    if (sqlite3_db_readonly(db, "main") != 0) {
        reason = "read-only";
    } else if (!isIntact(db)) {
        reason = describeFailure(db);
        if (reason.empty() || reason == "not an error") reason = "corrupt";
    } else if (hasForeignTables(db)) {
        reason = "not a save file: it holds other tables";
    } else if (!execute(db, "PRAGMA journal_mode=WAL") || !execute(db, "PRAGMA synchronous=FULL") ||
               !execute(db, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)")) {
        reason = describeFailure(db);
    }
    // A full disk shows as an I/O error of the journal's index, which cannot be made.
    if (!reason.empty() && (sqlite3_system_errno(db) == ENOSPC || folderIsFull(path))) reason = kDiskFull;
    if (!reason.empty()) closeConnection(db);
    return reason;
}

void KeyValueStore::openInMemory(const std::string& why) {
    open("");
    reportOnce(why);
}

void KeyValueStore::reportOutsideFault(const std::string& why, bool otherCopy) {
    if (otherCopy && !reported) heldElsewhere = true;
    reportOnce(why);
}

void KeyValueStore::close() {
    flush();
    release();
}

void KeyValueStore::release() {
    if (db) closeConnection(db);
    db = nullptr;
    if (holdDescriptor >= 0) ::close(holdDescriptor);
    holdDescriptor = -1;
    writeFailed = false;
}

bool KeyValueStore::lookup(const std::string& key, Value& out) {
    auto buffered = pending.find(key);
    if (buffered != pending.end()) {
        out = buffered->second;
        return true;
    }
    if (!db) {
        auto it = memory.find(key);
        if (it == memory.end()) return false;
        out = it->second;
        return true;
    }
    Statement select(db, "SELECT value FROM kv WHERE key = ?1");
    if (!select) return false;
    sqlite3_bind_text(select.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    return sqlite3_step(select.get()) == SQLITE_ROW && readColumn(select.get(), 0, out);
}

bool KeyValueStore::getBool(const std::string& key, bool defaultValue) {
    Value value;
    if (!lookup(key, value) || !std::holds_alternative<long long>(value)) return defaultValue;
    return std::get<long long>(value) != 0;
}

int KeyValueStore::getInt(const std::string& key, int defaultValue) {
    Value value;
    if (!lookup(key, value) || !std::holds_alternative<long long>(value)) return defaultValue;
    return static_cast<int>(std::get<long long>(value));
}

std::string KeyValueStore::getString(const std::string& key, const std::string& defaultValue) {
    Value value;
    if (!lookup(key, value) || !std::holds_alternative<std::string>(value)) return defaultValue;
    return std::get<std::string>(value);
}

void KeyValueStore::setBool(const std::string& key, bool value) {
    pending[key] = value ? 1LL : 0LL;
}

void KeyValueStore::setInt(const std::string& key, int value) {
    pending[key] = static_cast<long long>(value);
}

void KeyValueStore::setString(const std::string& key, const std::string& value) {
    pending[key] = value;
}

std::string KeyValueStore::commit(const std::map<std::string, Value>& rows) {
    bool written = execute(db, "BEGIN IMMEDIATE");
    if (written) {
        Statement insert(db, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)");
        written = static_cast<bool>(insert);
        for (auto it = rows.begin(); written && it != rows.end(); ++it) {
            sqlite3_reset(insert.get());
            sqlite3_bind_text(insert.get(), 1, it->first.data(), static_cast<int>(it->first.size()),
                              SQLITE_TRANSIENT);
            if (const long long* number = std::get_if<long long>(&it->second)) {
                sqlite3_bind_int64(insert.get(), 2, *number);
            } else {
                const std::string& text = std::get<std::string>(it->second);
                sqlite3_bind_text(insert.get(), 2, text.data(), static_cast<int>(text.size()),
                                  SQLITE_TRANSIENT);
            }
            written = sqlite3_step(insert.get()) == SQLITE_DONE;
        }
    }
    if (written) written = execute(db, "COMMIT");
    if (written) return "";
    std::string reason = describeFailure(db);
    if (sqlite3_system_errno(db) == ENOSPC || folderIsFull(storePath)) reason = kDiskFull;
    execute(db, "ROLLBACK");
    return reason;
}

void KeyValueStore::flush() {
    if (pending.empty()) return;
    if (!db && writeFailed) {
        // The file failed earlier in this run (a full disk, a lock): every save tries it again, with
        // all that is kept in memory, and says so once it works.
        for (auto& entry : pending) memory[entry.first] = std::move(entry.second);
        pending.clear();
        if (!connect().empty()) return;
        if (!commit(memory).empty()) {
            closeConnection(db);
            return;
        }
        memory.clear();
        writeFailed = false;
        diskFull = false;
        fault.clear();
        reported = false;
        std::fprintf(stderr, "key-value store: saving to %s works again\n", storePath.c_str());
        if (commitObserver) commitObserver();
        return;
    }
    if (db) {
        const std::string reason = commit(pending);
        if (reason.empty()) {
            pending.clear();
            if (commitObserver) commitObserver();
            return;
        }
        // The file failed mid-run: keep what it holds, then go on in memory with nothing lost; the
        // lock stays, so the next save can try the file again.
        copyRows(db, memory);
        closeConnection(db);
        writeFailed = true;
        diskFull = reason == kDiskFull;
        reportOnce("cannot write (" + reason + ")");
    }
    for (auto& entry : pending) memory[entry.first] = std::move(entry.second);
    pending.clear();
}

void KeyValueStore::reportOnce(const std::string& what) {
    if (reported) return;
    reported = true;
    fault = what;
    std::fprintf(stderr, "key-value store: %s; running in memory\n", what.c_str());
}

}  // namespace zen
