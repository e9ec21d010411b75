// The built game on a store file it cannot use: it starts, says so once, plays on, and leaves the
// file's bytes as they were.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "support/temp_resources.h"

namespace {

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class StoreFaultsTest : public ::testing::Test {
  protected:
    void SetUp() override { chmod(files.root.c_str(), 0755); }

    /// Plays a few seconds of the menu on `save` (as `prefix`, e.g. another user); returns the status.
    int play(const std::string& save, const std::string& prefix = "") {
        const std::string command = prefix + "'" + ZORVANT_BINARY + "' --headless --save '" + save +
                                    "' --frames 300 > /dev/null 2> '" + files.root + "/err.txt'";
        const int status = std::system(command.c_str());
        report = contents(files.root + "/err.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    /// A store file as the game leaves it after a first start.
    std::string validStore() {
        const std::string path = files.root + "/valid.db";
        EXPECT_EQ(play(path), 0) << report;
        return contents(path);
    }

    void write(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    TempResources files;
    std::string report;
};

struct FaultCase {
    const char* name;
    std::function<void(const std::string& path, const std::string& valid)> make;
    const char* reason;
};

TEST_F(StoreFaultsTest, TheGameStartsSaysSoOnceAndLeavesTheFileAlone) {
    const std::string valid = validStore();
    ASSERT_GT(valid.size(), 4096u);
    std::string random;
    unsigned seed = 11;
    for (int i = 0; i < 16384; ++i) random += static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16);
    const FaultCase cases[] = {
        {"zero-length", [&](const std::string& path, const std::string&) { write(path, ""); }, "empty file"},
        {"random bytes", [&](const std::string& path, const std::string&) { write(path, random); },
         "not a database"},
        {"the header then random bytes",
         [&](const std::string& path, const std::string& good) { write(path, good.substr(0, 100) + random); },
         "(corrupt)"},
        {"truncated",
         [&](const std::string& path, const std::string& good) { write(path, good.substr(0, 4096)); },
         "(corrupt)"},
        {"a foreign table",
         [](const std::string& path, const std::string&) {
             sqlite3* db = nullptr;
             sqlite3_open(path.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE notes(text); INSERT INTO notes VALUES('mine')", nullptr, nullptr,
                          nullptr);
             sqlite3_close(db);
         },
         "other tables"},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = files.root + "/" + c.name + ".db";
        c.make(path, valid);
        const std::string before = contents(path);
        EXPECT_EQ(play(path), 0) << report;
        EXPECT_NE(report.find(c.reason), std::string::npos) << report;
        EXPECT_EQ(report.find("key-value store"), report.rfind("key-value store")) << report;
        EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;
        EXPECT_EQ(contents(path), before);
    }
}

TEST_F(StoreFaultsTest, ADirectoryIsNamedAndLeftEmpty) {
    const std::string path = files.root + "/save.db";
    ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
    EXPECT_EQ(play(path), 0) << report;
    EXPECT_NE(report.find("key-value store: cannot open " + path), std::string::npos) << report;
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;
    EXPECT_TRUE(std::filesystem::is_empty(path));
}

TEST_F(StoreFaultsTest, AReadOnlyFileIsReadButNotWritten) {
    const std::string valid = validStore();
    const std::string path = files.root + "/readonly.db";
    write(path, valid);
    chmod(path.c_str(), 0444);
    // Root writes anyway, so the game runs as nobody where it can.
    std::string prefix;
    if (geteuid() == 0) {
        if (std::system("setpriv --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no setpriv to drop root";
        prefix = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    }
    EXPECT_EQ(play(path, prefix), 0) << report;
    EXPECT_NE(report.find("(read-only)"), std::string::npos) << report;
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;
    EXPECT_EQ(contents(path), valid);
}

TEST_F(StoreFaultsTest, AFileLockedByAnotherConnectionIsNotWritten) {
    // A store with its table but no record yet, so the first start must write.
    const std::string path = files.root + "/locked.db";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    const std::string before = contents(path);
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(play(path), 0) << report;
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_NE(report.find("locked by another program"), std::string::npos) << report;
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;
    EXPECT_EQ(contents(path), before);
}

}  // namespace
