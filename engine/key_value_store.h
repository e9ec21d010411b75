// Persistent typed key-value store on SQLite: the only place the game keeps state between runs.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <variant>

struct sqlite3;

namespace zen {

/// One SQLite file with table kv(key TEXT PRIMARY KEY NOT NULL, value NOT NULL); sets are buffered
/// until flush(), which commits them in one transaction so a crash never leaves half a record, and
/// each commit reaches the disk before flush() returns, so a power cut keeps it too. One program at a
/// time keeps a file, the one holding the lock file beside it ("-lock"): another one that opens it
/// reads a private copy of what it holds and runs in memory.
class KeyValueStore {
  public:
    /// The one store of the program.
    static KeyValueStore& shared();

    /// Opens (creating if needed) the file and holds it until close(); on any failure reports once on
    /// stderr and runs in memory on what the file holds, if it can be read. Reopening flushes and
    /// closes the previous file first. An empty path means memory only.
    void open(const std::string& path);
    /// Runs in memory because there is no file to keep the values in; `why` is reported as a failure.
    void openInMemory(const std::string& why);
    /// The file is kept but what it holds cannot go further where it must (the page's storage), or
    /// another copy keeps it there (`otherCopy`): a fault like the file's own, reported once.
    void reportOutsideFault(const std::string& why, bool otherCopy);
    /// Flushes and closes; later calls run in memory.
    void close();
    /// True when backed by a database file; false when values live only in memory.
    bool isPersistent() const { return db != nullptr; }
    /// Why values that should be kept on file are not (the reported words); "" while they are, or
    /// when memory was asked for.
    const std::string& getFault() const { return fault; }
    /// The file is kept by another running program (another copy of the game).
    bool isHeldElsewhere() const { return heldElsewhere; }
    /// The fault is a full disk.
    bool isDiskFull() const { return diskFull; }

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
    /// Makes the file ready for a connection while the lock is held; "" or what is wrong.
    std::string prepareFile(const std::string& path);
    /// Connects to the held file and checks it; "" or what is wrong (then there is no connection).
    std::string connect();
    /// Writes `rows` in one transaction; "" or what failed (then it is rolled back).
    std::string commit(const std::map<std::string, Value>& rows);
    /// Drops the connection and the hold on the file.
    void release();

    sqlite3* db = nullptr;
    int holdDescriptor = -1;               // the lock file beside the store, held while it is kept
    std::string storePath;                 // the held store's file
    std::map<std::string, Value> pending;  // written by flush
    std::map<std::string, Value> memory;   // committed values when no file is open
    bool reported = false;
    bool heldElsewhere = false;
    bool diskFull = false;
    bool writeFailed = false;  // the held file failed a write: the next flush tries it again
    std::string fault;
    std::function<void()> commitObserver;
};

}  // namespace zen
