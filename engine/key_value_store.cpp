// The key-value store on one SQLite file: WAL journal, prepared statements, buffered sets committed
// in one transaction; any failure of the file is reported once and the store goes on in memory.
#include "engine/key_value_store.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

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

// Makes an initialised store file at `path` through a temporary name; on any failure leaves nothing
// (the open that follows then reports what is wrong).
void createFile(const std::string& path) {
    const std::string made = path + "-new";
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) unlink((made + suffix).c_str());
    sqlite3* fresh = nullptr;
    bool ready =
        sqlite3_open_v2(made.c_str(), &fresh, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
            SQLITE_OK &&
        execute(fresh, "PRAGMA journal_mode=WAL") &&
        execute(fresh, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)");
    ready = sqlite3_close(fresh) == SQLITE_OK && ready;
    if (!ready || rename(made.c_str(), path.c_str()) != 0) unlink(made.c_str());
}

// Closes a connection whose statements are all finalised; one still open would keep the file open.
void closeConnection(sqlite3*& db) {
    if (sqlite3_close(db) != SQLITE_OK) sqlite3_close_v2(db);
    db = nullptr;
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
    if (path.empty()) return;
    // An empty file is what a failed copy or a full disk leaves; it is not taken over as a new store.
    struct stat status;
    if (stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_size == 0) {
        reportOnce("cannot use " + path + " (empty file)");
        return;
    }
    // A new store is made under another name and moved into place complete, so a crash while it is
    // made never leaves an empty file under the store's name.
    if (stat(path.c_str(), &status) != 0 && errno == ENOENT) createFile(path);
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        std::string reason = db ? describeFailure(db) : "out of memory";
        sqlite3_close(db);
        db = nullptr;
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
    } else if (!execute(db, "PRAGMA journal_mode=WAL") || !execute(db, "PRAGMA synchronous=NORMAL") ||
               !execute(db, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)")) {
        reason = describeFailure(db);
    }
    if (!reason.empty()) {
        // What a read-only file holds still counts for this run.
        copyRows(db, memory);
        closeConnection(db);
        reportOnce("cannot use " + path + " (" + reason + ")");
    }
}

void KeyValueStore::close() {
    flush();
    if (db) closeConnection(db);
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
        closeConnection(db);
        reportOnce("cannot write (" + reason + ")");
    }
    for (auto& entry : pending) memory[entry.first] = std::move(entry.second);
    pending.clear();
}

void KeyValueStore::reportOnce(const std::string& what) {
    if (reported) return;
    reported = true;
    std::fprintf(stderr, "key-value store: %s; running in memory\n", what.c_str());
}

}  // namespace zen
