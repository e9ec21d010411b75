// The key-value store on one SQLite file: WAL journal synced at every commit, prepared statements,
// buffered sets committed in one transaction, one program at a time on a file; any failure of the
// file is reported once and the store goes on in memory.
#include "engine/key_value_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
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

// Moves `from` to `to`; with `replace` false an existing `to` (made meanwhile by another copy of the
// game) is kept and `from` removed.
bool moveInto(const std::string& from, const std::string& to, bool replace) {
    if (!replace) {
#ifdef RENAME_NOREPLACE
        if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
        const bool unsupported = errno == EINVAL || errno == ENOSYS;
#else
        const bool unsupported = true;
#endif
        // Where there is no no-replace move, a link makes the name (and fails when it exists).
        const bool linked = unsupported && link(from.c_str(), to.c_str()) == 0;
        unlink(from.c_str());
        return linked;
    }
    if (rename(from.c_str(), to.c_str()) == 0) return true;
    unlink(from.c_str());
    return false;
}

// Makes an initialised store file at `path` through a temporary name; it is on the disk, complete,
// before it gets the store's name, and the name is on the disk before this returns. On any failure
// nothing is left (the open that follows then reports what is wrong).
void createFile(const std::string& path, bool replace) {
    const std::string made = path + "-new";
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) unlink((made + suffix).c_str());
    sqlite3* fresh = nullptr;
    // The table is made with a rollback journal, whose commit syncs the file itself; the switch to WAL
    // afterwards is one more synced write of the header.
    bool ready =
        sqlite3_open_v2(made.c_str(), &fresh, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
            SQLITE_OK &&
        execute(fresh, "PRAGMA synchronous=FULL") &&
        execute(fresh, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)") &&
        execute(fresh, "PRAGMA journal_mode=WAL");
    ready = sqlite3_close(fresh) == SQLITE_OK && ready;
    for (const char* suffix : {"-wal", "-shm", "-journal"}) unlink((made + suffix).c_str());
    // A full disk can leave the file short even when every call said yes: only a whole one is moved.
    ready = ready && fileSize(made) > 0;
    if (ready) {
        const int file = ::open(made.c_str(), O_RDONLY | O_CLOEXEC);
        ready = file >= 0 && fsync(file) == 0;
        if (file >= 0) ::close(file);
    }
    if (!ready) {
        unlink(made.c_str());
        return;
    }
    if (moveInto(made, path, replace)) syncDirectory(path);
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

// Every row of a file this program cannot write (a read-only folder or mount): the file and its
// journal are read from a private copy, since a WAL file is read only where its index can be made
// beside it. Without room for a copy the file is read as it stands, ignoring its journal.
void readUnwritable(const std::string& path,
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

// Every committed row of a file another program keeps, read through its own locks.
void readHeld(const std::string& path, std::map<std::string, std::variant<long long, std::string>>& rows) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 1000);
        copyRows(db, rows);
    }
    closeConnection(db);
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
    fault.clear();
    if (path.empty()) return;
    // A new store is made under another name and moved into place complete, so a crash while it is
    // made never leaves an empty file under the store's name.
    struct stat status;
    if (stat(path.c_str(), &status) != 0 && errno == ENOENT) createFile(path, false);
    // The file is held (an advisory lock of its own, apart from SQLite's) for as long as it is open, so
    // a second copy of the game on it reads it but never writes over what the first one saves.
    for (int attempt = 0; attempt < 3 && holdDescriptor < 0; ++attempt) {
        const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0) break;
        if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            ::close(descriptor);
            if (errno == EWOULDBLOCK) heldElsewhere = true;
            break;
        }
        // Another copy may have put a new file under the name meanwhile: the hold must be on that one.
        struct stat held, named;
        if (fstat(descriptor, &held) != 0 || stat(path.c_str(), &named) != 0 || held.st_ino != named.st_ino ||
            held.st_dev != named.st_dev) {
            ::close(descriptor);
            continue;
        }
        // A 0-byte store holds nothing: a full disk at a first start once left such files. It is made
        // anew, unless a journal beside it holds pages it lacks.
        if (S_ISREG(held.st_mode) && held.st_size == 0 && fileSize(path + "-wal") <= 0 &&
            access(directoryOf(path).c_str(), W_OK) == 0) {
            createFile(path, true);
            ::close(descriptor);
            continue;
        }
        holdDescriptor = descriptor;
    }
    if (heldElsewhere) {
        readHeld(path, memory);
        reportOnce("cannot use " + path + " (in use by another copy of the game)");
        return;
    }
    // A file in a folder or on a mount this program cannot write is only read.
    if (fileSize(path) >= 0 &&
        (access(path.c_str(), W_OK) != 0 || access(directoryOf(path).c_str(), W_OK) != 0)) {
        readUnwritable(path, memory);
        release();
        reportOnce("cannot use " + path + " (read-only)");
        return;
    }
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        std::string reason = db ? describeFailure(db) : "out of memory";
        release();
        reportOnce("cannot open " + path + " (" + reason + ")");
        return;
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
    if (!reason.empty()) {
        // What a read-only file holds still counts for this run.
        if (reason == "read-only") {
            closeConnection(db);
            readUnwritable(path, memory);
        } else {
            copyRows(db, memory);
        }
        release();
        reportOnce("cannot use " + path + " (" + reason + ")");
    }
}

void KeyValueStore::openInMemory(const std::string& why) {
    open("");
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

void KeyValueStore::flush() {
    if (pending.empty()) return;
    if (db) {
        bool written = execute(db, "BEGIN IMMEDIATE");
        if (written) {
            Statement insert(db, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)");
            written = static_cast<bool>(insert);
            for (auto it = pending.begin(); written && it != pending.end(); ++it) {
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
        if (written) {
            pending.clear();
            if (commitObserver) commitObserver();
            return;
        }
        // The file failed mid-run: keep what it holds, then go on in memory with nothing lost.
        std::string reason = describeFailure(db);
        execute(db, "ROLLBACK");
        copyRows(db, memory);
        release();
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
