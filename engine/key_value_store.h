// Persistent typed key-value store on SQLite: the only place the game keeps state between runs.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <variant>

struct sqlite3;

namespace zen {

/// One SQLite file with table kv(key TEXT PRIMARY KEY NOT NULL, value NOT NULL); sets are buffered
/// until flush(), which commits them in one transaction so a crash never leaves half a record.
class KeyValueStore {
  public:
    /// The one store of the program.
    static KeyValueStore& shared();

    /// Opens (creating if needed) the file; on any failure reports once on stderr and runs in memory.
    /// Reopening flushes and closes the previous file first. An empty path means memory only.
    void open(const std::string& path);
    /// Flushes and closes; later calls run in memory.
    void close();
    /// True when backed by a database file; false when values live only in memory.
    bool isPersistent() const { return db != nullptr; }

    /// The stored value, or `defaultValue` when the key is missing or has another type.
    bool getBool(const std::string& key, bool defaultValue = false);
    int getInt(const std::string& key, int defaultValue = 0);
    std::string getString(const std::string& key, const std::string& defaultValue = "");
    /// Records a value; it reaches the file when the store is flushed.
    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    void setString(const std::string& key, const std::string& value);
    /// Commits buffered sets in one transaction.
    void flush();
    /// Called after each transaction that reached the file (the crash test follows saves with it).
    void setCommitObserver(std::function<void()> observer) { commitObserver = std::move(observer); }

    ~KeyValueStore();

  private:
    using Value = std::variant<long long, std::string>;
    bool lookup(const std::string& key, Value& out);
    void reportOnce(const std::string& what);

    sqlite3* db = nullptr;
    std::map<std::string, Value> pending;  // written by flush
    std::map<std::string, Value> memory;   // committed values when no file is open
    bool reported = false;
    std::function<void()> commitObserver;
};

}  // namespace zen
