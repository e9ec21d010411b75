// The key-value store on one SQLite file: WAL journal, prepared statements, buffered sets committed
// in one transaction; any failure of the file is reported once and the store goes on in memory.
#include "engine/key_value_store.h"

#include <sqlite3.h>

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
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        std::string reason = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        db = nullptr;
        reportOnce("cannot open " + path + " (" + reason + ")");
        return;
    }
    // A file that is not a database only shows on the first statement; a read-only one opens
    // read-only without complaint, so both are checked here before the store trusts the file.
    bool usable = sqlite3_db_readonly(db, "main") == 0 && execute(db, "PRAGMA journal_mode=WAL") &&
                  execute(db, "PRAGMA synchronous=NORMAL") &&
                  execute(db, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)");
    if (!usable) {
        std::string reason = sqlite3_db_readonly(db, "main") == 1 ? "read-only" : sqlite3_errmsg(db);
        sqlite3_close(db);
        db = nullptr;
        reportOnce("cannot use " + path + " (" + reason + ")");
    }
}

void KeyValueStore::close() {
    flush();
    if (db) sqlite3_close(db);
    db = nullptr;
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
            return;
        }
        // The file failed mid-run: keep what it holds, then go on in memory with nothing lost.
        std::string reason = sqlite3_errmsg(db);
        execute(db, "ROLLBACK");
        Statement all(db, "SELECT key, value FROM kv");
        while (all && sqlite3_step(all.get()) == SQLITE_ROW) {
            Value value;
            const unsigned char* key = sqlite3_column_text(all.get(), 0);
            if (key && readColumn(all.get(), 1, value)) memory[reinterpret_cast<const char*>(key)] = value;
        }
        sqlite3_close(db);
        db = nullptr;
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
