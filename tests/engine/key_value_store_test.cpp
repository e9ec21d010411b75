// The SQLite key-value store: typed values, buffered sets, one-transaction flush, failures in memory.
#include "engine/key_value_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Gives each test a fresh directory and a store that is not yet open. The tests open it
// themselves, because what happens at opening is often what they check.
class KeyValueStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer
        // to a literal.
        char pattern[] = "/tmp/zorvant-kv-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory = pattern;
        path = directory + "/save.db";
    }
    void TearDown() override {
        // Closing comes before the unlinks, since it can still flush buffered values into the
        // file.
        store.close();
        // SQLite may leave a write-ahead log and a shared-memory file beside the database, and the
        // store adds its lock file. Names that do not exist just make unlink fail, which is
        // ignored.
        for (const char* suffix : {"", "-wal", "-shm", "-lock"}) unlink((path + suffix).c_str());
        chmod(directory.c_str(), 0700);
        rmdir(directory.c_str());
    }

    /// Rows of the file as another connection sees them.
    int rowsInFile() {
        // Returns -1 when the file cannot be opened or has no `kv` table, so that 0 means a table
        // that exists and is empty.
        sqlite3* db = nullptr;
        int rows = -1;
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* count = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM kv", -1, &count, nullptr) == SQLITE_OK &&
                sqlite3_step(count) == SQLITE_ROW) {
                rows = sqlite3_column_int(count, 0);
            }
            sqlite3_finalize(count);
        }
        // Closed even after a failed open, because SQLite can hand out a handle in that case too.
        sqlite3_close(db);
        return rows;
    }

    // Gives the first column of the first row as text. An SQL error, no row and a NULL all give an
    // empty string, so a test should expect some text from it.
    std::string query(const std::string& sql) {
        sqlite3* db = nullptr;
        std::string result;
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            // The text belongs to the statement and must be copied before the finalize below.
            if (text) result = reinterpret_cast<const char*>(text);
        }
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return result;
    }

    // Replaces the whole file with exactly these bytes. Use it only while the store does not have
    // the file open.
    void writeFile(const std::string& bytes) {
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }

    zen::KeyValueStore store;
    std::string directory;
    std::string path;
};

TEST_F(KeyValueStoreTest, TypedValuesSurviveAReopen) {
    store.open(path);
    EXPECT_TRUE(store.isPersistent());
    EXPECT_EQ(store.getInt("missing", 7), 7);
    EXPECT_EQ(store.getString("missing", "none"), "none");
    EXPECT_TRUE(store.getBool("missing", true));
    store.setBool("flag", true);
    store.setInt("number", -42);
    // The length is given because the string holds a zero byte, where a plain literal would end.
    // All five bytes must come back, the line ending included.
    store.setString("text", std::string("a\0b\r\n", 5));
    // Sets the same key twice before the flush: the later value wins, here the largest 32-bit int.
    store.setInt("number", 2147483647);
    store.flush();
    // Opening again makes the checks below read what reached the file, not what was buffered.
    store.open(path);
    EXPECT_TRUE(store.getBool("flag"));
    EXPECT_EQ(store.getInt("number"), 2147483647);
    EXPECT_EQ(store.getString("text"), std::string("a\0b\r\n", 5));
    // A value read as another type gives the default.
    EXPECT_EQ(store.getInt("text", 5), 5);
    // The mismatch works in both directions: a number is not turned into text, nor text into a
    // number.
    EXPECT_EQ(store.getString("number", "x"), "x");
    // SQLite has no boolean type, so the flag is kept as an integer.
    EXPECT_EQ(query("SELECT typeof(value) FROM kv WHERE key = 'flag'"), "integer");
    EXPECT_EQ(query("SELECT typeof(value) FROM kv WHERE key = 'text'"), "text");
    // The WAL mode is stored in the database file, which is why a separate connection can see it.
    EXPECT_EQ(query("PRAGMA journal_mode"), "wal");
}

TEST_F(KeyValueStoreTest, SetsAreBufferedUntilFlush) {
    store.open(path);
    store.setString("data", "record");
    store.setInt("l", 40);
    EXPECT_EQ(store.getString("data"), "record");
    // The store already answers with the new value, but another connection still counts no rows.
    // The result is 0 and not -1, so opening alone has created the table.
    EXPECT_EQ(rowsInFile(), 0);
    store.flush();
    EXPECT_EQ(rowsInFile(), 2);
    store.setString("data", "newer");
    store.close();
    // Closing flushes; afterwards the store runs in memory.
    EXPECT_FALSE(store.isPersistent());
    // Closing also drops the values from memory, so the default comes back until the file is
    // opened again.
    EXPECT_EQ(store.getString("data", "gone"), "gone");
    store.open(path);
    EXPECT_EQ(store.getString("data"), "newer");
}

TEST_F(KeyValueStoreTest, ReopeningFlushesThePreviousFile) {
    store.open(path);
    store.setInt("a", 1);
    // Opens another file while `a` is still only buffered. The value 1 must go to the first file,
    // and must not be lost or land in the second.
    store.open(directory + "/other.db");
    store.setInt("a", 2);
    store.flush();
    store.open(path);
    EXPECT_EQ(store.getInt("a"), 1);
    unlink((directory + "/other.db").c_str());
    unlink((directory + "/other.db-wal").c_str());
    unlink((directory + "/other.db-shm").c_str());
}

TEST_F(KeyValueStoreTest, EmptyPathRunsInMemoryWithoutAReport) {
    testing::internal::CaptureStderr();
    store.open("");
    store.setInt("a", 3);
    // Without a file a flush must still leave the values readable.
    store.flush();
    EXPECT_EQ(store.getInt("a"), 3);
    EXPECT_FALSE(store.isPersistent());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(KeyValueStoreTest, UnusableFileIsReportedOnceAndTheStoreGoesOnInMemory) {
    std::string notADatabase(4096, 'x');
    // Three ways to fail: the parent directory does not exist, the path is itself a directory, and
    // the file exists but holds no database.
    const std::string paths[] = {directory + "/missing/dir/save.db", directory, path};
    writeFile(notADatabase);
    for (const std::string& bad : paths) {
        SCOPED_TRACE(bad);
        testing::internal::CaptureStderr();
        store.open(bad);
        EXPECT_FALSE(store.isPersistent());
        store.setString("data", "kept");
        store.flush();
        // A second set and flush give the store another chance to complain; the report must still
        // be one line.
        store.setInt("l", 40);
        store.flush();
        EXPECT_EQ(store.getString("data"), "kept");
        EXPECT_EQ(store.getInt("l"), 40);
        std::string report = testing::internal::GetCapturedStderr();
        EXPECT_NE(report.find("key-value store"), std::string::npos);
        // The first newline is also the last character, so there is exactly one line. An empty
        // report would pass this check too, as both sides would be npos, and so the check above it
        // is needed.
        EXPECT_EQ(report.find('\n'), report.size() - 1) << report;
    }
}

// Descriptors of this process open on the store's file or its journals (its lock file, held for as
// long as the store is open, is not counted).
int descriptorsOn(const std::string& path) {
    int count = 0;
    // Tries each number below 1024; readlink fails for those that are not open, and they are
    // skipped.
    for (int fd = 0; fd < 1024; ++fd) {
        char link[64], target[4096];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        // readlink writes no terminator, so one byte is kept free for it.
        const ssize_t length = readlink(link, target, sizeof target - 1);
        if (length <= 0) continue;
        target[length] = '\0';
        // Matching the start of the path also counts the `-wal` and `-shm` files, and files
        // already deleted, to whose link Linux adds a suffix.
        if (std::string(target).rfind(path, 0) == 0 && std::string(target) != path + "-lock") ++count;
    }
    return count;
}

TEST_F(KeyValueStoreTest, AWriteFailingOnALockedFileClosesTheConnection) {
    store.open(path);
    store.setInt("a", 1);
    store.flush();
    ASSERT_TRUE(store.isPersistent());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // Counted while both connections are open, only to make the message of the last check more
    // useful.
    const int bothHeld = descriptorsOn(path);
    // BEGIN IMMEDIATE takes the write lock at once, without writing anything, so the store's next
    // flush cannot get it.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    testing::internal::CaptureStderr();
    store.setInt("a", 2);
    store.flush();
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(store.isPersistent());
    EXPECT_NE(report.find("cannot write (locked by another program)"), std::string::npos) << report;
    // The value that could not be written is still the one the store answers with.
    EXPECT_EQ(store.getInt("a"), 2);
    // Only the other connection still holds the file: the store's own descriptors are gone.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    // The other connection must be closed before counting, so that any descriptor left would be
    // the store's.
    sqlite3_close(other);
    EXPECT_EQ(descriptorsOn(path), 0) << "before the failure both held " << bothHeld;
}

TEST_F(KeyValueStoreTest, AFailedFileIsTriedAgainAtTheNextSaveAndSaysWhenItWorks) {
    store.open(path);
    store.setInt("a", 1);
    store.flush();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    testing::internal::CaptureStderr();
    store.setInt("a", 2);
    store.flush();
    EXPECT_FALSE(store.isPersistent());
    // Still failing: the next save stays in memory and says nothing more.
    store.setInt("b", 3);
    store.flush();
    // The whole text is compared, so a second report from the flush of `b` would fail here.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "key-value store: cannot write (locked by another program); running in memory\n");
    // Frees the write lock, so that the next save can succeed without the store being opened
    // again.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    testing::internal::CaptureStderr();
    store.setInt("c", 4);
    // This one flush retries the file and writes `a` and `b` along with `c`.
    store.flush();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "key-value store: saving to " + path + " works again\n");
    EXPECT_TRUE(store.isPersistent());
    // A successful save also clears the fault kept from the earlier failure.
    EXPECT_EQ(store.getFault(), "");
    // Everything saved while the file failed is in it now.
    EXPECT_EQ(query("SELECT group_concat(key || '=' || value, ',') FROM (SELECT * FROM kv ORDER BY key)"),
              "a=2,b=3,c=4");
}

TEST_F(KeyValueStoreTest, DamageIsNamedAndTheFileKeepsItsBytes) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // The 16 bytes include the zero byte that ends SQLite's file signature, so the length has to
    // be given.
    std::string header("SQLite format 3\0", 16);
    std::string random;
    // A fixed seed gives the same bytes in each run. Unsigned arithmetic wraps by definition, and
    // the shift takes a byte from the middle of the number.
    unsigned seed = 7;
    for (int i = 0; i < 8192; ++i) random += static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16);
    // The first case has a true signature but nonsense after it, so looking at the signature alone
    // would not find the damage. Both cases are 8192 bytes long.
    const Case cases[] = {
        {"the header then random bytes", header + random.substr(16), "(not a database"},
        {"random bytes", random, "(not a database"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(c.bytes);
        testing::internal::CaptureStderr();
        store.open(path);
        store.setInt("a", 1);
        store.flush();
        const std::string report = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(store.isPersistent());
        EXPECT_NE(report.find(c.reason), std::string::npos) << report;
        // The report must name the damage and not put the failure down to file permissions.
        EXPECT_EQ(report.find("read-only"), std::string::npos) << report;
        // Closed before the file is read back, so that a write made by closing would be noticed as
        // well.
        store.close();
        std::FILE* file = std::fopen(path.c_str(), "rb");
        ASSERT_NE(file, nullptr);
        std::string after;
        char buffer[4096];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) after.append(buffer, got);
        std::fclose(file);
        EXPECT_EQ(after, c.bytes);
    }
}

TEST_F(KeyValueStoreTest, AnEmptyFileBecomesANewStore) {
    // SQLite takes a file of zero bytes as an empty database, so unlike the damaged ones it is
    // used without a report.
    writeFile("");
    testing::internal::CaptureStderr();
    store.open(path);
    store.setInt("a", 1);
    store.flush();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(store.isPersistent());
    EXPECT_EQ(store.getFault(), "");
    store.close();
    EXPECT_EQ(query("SELECT value FROM kv WHERE key = 'a'"), "1");
}

TEST_F(KeyValueStoreTest, OneStoreAtATimeKeepsAFileTheOtherReadsItAndWritesNothing) {
    store.open(path);
    store.setInt("a", 1);
    store.flush();
    // A second store in the same process is refused just as another program would be, so the test
    // needs no child process.
    zen::KeyValueStore second;
    testing::internal::CaptureStderr();
    second.open(path);
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(second.isPersistent());
    EXPECT_TRUE(second.isHeldElsewhere());
    EXPECT_EQ(report, "key-value store: cannot use " + path +
                          " (in use by another copy of the game); running in memory\n");
    EXPECT_EQ(second.getFault(), "cannot use " + path + " (in use by another copy of the game)");
    // Although the second store may not keep the file, it has read the value saved there.
    EXPECT_EQ(second.getInt("a"), 1);
    second.setInt("a", 2);
    second.flush();
    // The two stores now differ: 2 lives only in the second one's memory, while the first and the
    // file stay at 1.
    EXPECT_EQ(second.getInt("a"), 2);
    EXPECT_EQ(store.getInt("a"), 1);
    EXPECT_EQ(query("SELECT value FROM kv WHERE key = 'a'"), "1");
    // Once the first lets go, the file can be kept again.
    store.close();
    // Opening again asks for the file anew; the refusal before does not stick.
    second.open(path);
    EXPECT_TRUE(second.isPersistent());
    EXPECT_FALSE(second.isHeldElsewhere());
    EXPECT_EQ(second.getFault(), "");
    second.close();
}

// Checks in a child process that, when started as root, gives up root first: file permissions
// bind everyone else.
void expectReadOnlyFileRunsInMemory(const std::string& path) {
    // The group goes first, because a process that has given up its root user may no longer change
    // it. Code 3 tells this failure apart from those of the store, 4 and 5.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) std::_Exit(3);
    zen::KeyValueStore readOnly;
    readOnly.open(path);
    if (readOnly.isPersistent()) std::_Exit(4);
    readOnly.setInt("a", 2);
    readOnly.flush();
    if (readOnly.getInt("a") != 2) std::_Exit(5);
    // `_Exit` runs no destructors, so the store is closed by hand. The explicit exit is also what
    // the death test waits for.
    readOnly.close();
    std::_Exit(0);
}

TEST_F(KeyValueStoreTest, ReadOnlyFileIsReportedAndNotWritten) {
    store.open(path);
    store.setInt("a", 1);
    // Writes the value and lets go of the file before its permissions change.
    store.close();
    // mkdtemp makes the directory for its owner alone; without this a child that gave up root
    // could not even reach the file, and would fail for another reason than read-only.
    chmod(directory.c_str(), 0755);
    chmod(path.c_str(), 0444);
    // This style starts the test program afresh for the child and does not just fork it. SetUp and
    // the lines above therefore run again there, with a directory of the child's own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(expectReadOnlyFileRunsInMemory(path), testing::ExitedWithCode(0),
                "key-value store: .*read-only");
    chmod(path.c_str(), 0644);
    store.open(path);
    EXPECT_EQ(store.getInt("a"), 1);
}

}  // namespace
