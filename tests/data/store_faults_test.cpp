// The built game on a store file it cannot use: it starts, says so once (on stderr and on screen),
// plays on what the file holds, and leaves the file's bytes as they were. Also: a second copy of the
// game on a store, and the end of a run by a signal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <json/json.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/ZBase64.h"
#include "support/temp_resources.h"
#include "view/data/Lang.h"

namespace {

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int storedGold(const std::string& path);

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

    /// Runs the game headless on `save` with `arguments`; returns the exit status, stderr in `report`.
    /// With `unprivileged` a root run drops to user nobody first (root writes anyway), from a copy of
    /// the program and its assets made here, so that it works wherever the checkout lives.
    int run(const std::string& save, const std::string& arguments, bool unprivileged = false) {
        // Bounded: a run that hangs on its store fails the test instead of stopping it.
        std::string program = std::string("timeout -s KILL 60 '") + ZORVANT_BINARY + "'";
        if (unprivileged && geteuid() == 0) {
            const std::string copy = files.root + "/program";
            if (!std::filesystem::exists(copy)) {
                std::filesystem::create_directories(copy);
                std::filesystem::copy_file(ZORVANT_BINARY, copy + "/zorvant");
                std::filesystem::copy(ZORVANT_ASSET_DIR, copy + "/assets",
                                      std::filesystem::copy_options::recursive);
                if (std::system(("chmod -R a+rX '" + copy + "'").c_str()) != 0)
                    ADD_FAILURE() << "cannot open " << copy << " to all";
            }
            program =
                "timeout -s KILL 60 setpriv --reuid=65534 --regid=65534 --clear-groups env ZORVANT_ASSETS='" +
                copy + "/assets' '" + copy + "/zorvant'";
        }
        const std::string command = program + " --headless --save '" + save + "' " + arguments +
                                    " > /dev/null 2> '" + files.root + "/err.txt'";
        const int status = std::system(command.c_str());
        report = contents(files.root + "/err.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    /// True when an unprivileged run is possible (root needs setpriv to drop to nobody).
    bool canRunUnprivileged() {
        return geteuid() != 0 || std::system("setpriv --version > /dev/null 2>&1") == 0;
    }

    /// A store file as the game leaves it after a first start.
    std::string validStore() {
        const std::string path = files.root + "/valid.db";
        EXPECT_EQ(play(path), 0) << report;
        return contents(path);
    }

    /// A store at `path` whose record holds `taps` x 5 gold, earned with free-gold taps in the shop.
    void storeWithGold(const std::string& path, int taps) {
        const std::string script = files.root + "/gold.txt";
        std::ofstream out(script);
        out << "wait 0.5\n";
        for (int i = 0; i < taps; ++i) out << "tap 136 293\nwait 0.1\n";
        out.close();
        EXPECT_EQ(run(path, "--start shop --script '" + script + "'"), 0) << report;
        EXPECT_EQ(storedGold(path), taps * 5);
    }

    /// A folder anyone may write into, for the dumps of runs as another user.
    std::string outputFolder() {
        const std::string folder = files.root + "/out";
        std::filesystem::create_directories(folder);
        chmod(folder.c_str(), 0777);
        return folder;
    }

    void write(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    TempResources files;
    std::string report;
};

/// The gold in the record of a closed store file, read past the game without making any file beside
/// it (-1 when there is none).
int storedGold(const std::string& path) {
    sqlite3* db = nullptr;
    std::string data;
    const std::string uri = "file:" + path + "?immutable=1";
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = 'data'", -1, &select, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(select) == SQLITE_ROW)
            data = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        sqlite3_finalize(select);
    }
    sqlite3_close(db);
    if (data.size() <= 40) return -1;
    int count = 0;
    const std::string text = ZBase64().Decode(data.c_str(), static_cast<int>(data.size() - 40), count);
    Json::Value root;
    if (!Json::Reader().parse(text, root)) return -1;
    return root["gameInfo"]["gold"].asInt();
}

/// The dumped node tree of a run, read back.
Json::Value readDump(const std::string& path) {
    Json::Value root;
    std::ifstream in(path);
    Json::CharReaderBuilder builder;
    std::string errors;
    Json::parseFromStream(builder, in, &root, &errors);
    return root;
}

/// Calls `visit` on every node of a dumped tree.
void eachNode(const Json::Value& node, const std::function<void(const Json::Value&)>& visit) {
    visit(node);
    for (const Json::Value& child : node["children"]) eachNode(child, visit);
}

/// The texts of the dialogs shown in a dump.
std::vector<std::string> shownDialogTexts(const Json::Value& dump) {
    std::vector<std::string> texts;
    eachNode(dump["scene"], [&](const Json::Value& node) {
        if (node["shown"].asBool() && node.isMember("text")) texts.push_back(node["text"].asString());
    });
    return texts;
}

/// The text of the label tagged `tag`, "" when there is none.
std::string labelText(const Json::Value& dump, int tag) {
    std::string text;
    eachNode(dump["scene"], [&](const Json::Value& node) {
        if (node["type"].asString() == "Label" && node["tag"].asInt() == tag) text = node["text"].asString();
    });
    return text;
}

/// The notice texts in English and in Chinese.
struct NoticeTexts {
    std::string english, chinese;
};
NoticeTexts noticeTexts(const char* const& member) {
    NoticeTexts texts;
    Lang::initLang(true);
    texts.chinese = member;
    Lang::initLang(false);
    texts.english = member;
    return texts;
}

const int kShopGoldTag = 22;

// In a forked child about to start the game: stderr into `errors`, and for a window SDL's dummy
// display and audio.
void prepareChild(const std::string& errors, bool window) {
    if (!freopen(errors.c_str(), "w", stderr) || !freopen("/dev/null", "w", stdout)) std::_Exit(8);
    if (!window) return;
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// A game running on a store until it is signalled (stderr into `errors`), headless or in a window on
// SDL's dummy display; killed if the test ends before it.
class RunningGame {
  public:
    RunningGame(const std::string& save, const std::string& errors, bool window = false) {
        pid = fork();
        if (pid == 0) {
            prepareChild(errors, window);
            execl(ZORVANT_BINARY, ZORVANT_BINARY, window ? "--mute" : "--headless", "--save", save.c_str(),
                  static_cast<char*>(nullptr));
            std::_Exit(9);
        }
    }
    ~RunningGame() {
        if (pid > 0) end(SIGKILL);
    }
    RunningGame(const RunningGame&) = delete;
    RunningGame& operator=(const RunningGame&) = delete;

    /// Sends `signal` and waits for the game to end; its wait status.
    int end(int signal) {
        kill(pid, signal);
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
        return status;
    }

    pid_t pid = -1;
};

// Waits until the game `game` holds a file (it takes its store when it opens it), as the system's
// lock table shows, without taking the lock to try.
bool waitUntilHolding(pid_t game) {
    const std::string owner = " " + std::to_string(game) + " ";
    for (int i = 0; i < 1000; ++i) {
        std::ifstream locks("/proc/locks");
        std::string line;
        while (std::getline(locks, line))
            if (line.find("FLOCK") != std::string::npos && line.find(owner) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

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
    std::vector<int> holds;  // files held as a running copy of the game holds its store
    const FaultCase cases[] = {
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
        {"kept by another copy of the game",
         [&](const std::string& path, const std::string& good) {
             write(path, good);
             holds.push_back(open((path + "-lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
             flock(holds.back(), LOCK_EX);
         },
         "(in use by another copy of the game)"},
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
    for (int hold : holds) close(hold);
}

TEST_F(StoreFaultsTest, AZeroByteFileIsTakenAsANewStore) {
    // What a full disk at the first start once left: nothing to keep, so no reason to refuse it.
    const std::string path = files.root + "/empty.db";
    write(path, "");
    EXPECT_EQ(play(path), 0) << report;
    EXPECT_EQ(report, "");
    EXPECT_EQ(storedGold(path), 0);
    for (const char* suffix : {"-new", "-wal", "-shm"})
        EXPECT_FALSE(std::filesystem::exists(path + suffix)) << suffix;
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
    // The store in a folder nobody but its owner may write, and the file itself read-only: neither
    // the file nor its journal and index can be written. A root run drops to nobody.
    if (!canRunUnprivileged()) GTEST_SKIP() << "no setpriv to drop root";
    const std::string folder = files.root + "/readonly";
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/save.db";
    storeWithGold(path, 10);
    const std::string stored = contents(path);
    chmod(path.c_str(), 0444);
    chmod(folder.c_str(), 0555);
    const std::string out = outputFolder();
    EXPECT_EQ(run(path, "--start shop --frames 60 --dump '" + out + "/shop.json'", true), 0) << report;
    EXPECT_NE(report.find("(read-only)"), std::string::npos) << report;
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;
    // What the file holds is played on.
    EXPECT_EQ(labelText(readDump(out + "/shop.json"), kShopGoldTag), "50");
    // The player is told on the menu, in the language of the run.
    const NoticeTexts notice = noticeTexts(Lang::r_l_store_unkept);
    EXPECT_EQ(run(path, "--frames 400 --lang zh --dump '" + out + "/menu.json'", true), 0) << report;
    EXPECT_EQ(shownDialogTexts(readDump(out + "/menu.json")), std::vector<std::string>{notice.chinese});
    chmod(folder.c_str(), 0755);
    EXPECT_EQ(contents(path), stored);
    for (const char* suffix : {"-wal", "-shm"})
        EXPECT_FALSE(std::filesystem::exists(path + suffix)) << suffix;
}

TEST_F(StoreFaultsTest, ASecondCopyOfTheGameReadsTheStoreSaysSoAndNeverWritesIt) {
    const std::string path = files.root + "/shared.db";
    storeWithGold(path, 2);
    RunningGame first(path, files.root + "/first.txt");
    ASSERT_TRUE(waitUntilHolding(first.pid));
    const std::string stored = contents(path);
    // The second copy plays on what the store holds, in memory: ten more taps make 60 gold there.
    const std::string script = files.root + "/taps.txt";
    std::ofstream(script) << "wait 0.5\n"
                          <<
        [] {
            std::string taps;
            for (int i = 0; i < 10; ++i) taps += "tap 136 293\nwait 0.1\n";
            return taps;
        }() << "dump " << files.root
                          << "/shop.json\n";
    EXPECT_EQ(run(path, "--start shop --script '" + script + "'"), 0) << report;
    EXPECT_EQ(report, "key-value store: cannot use " + path +
                          " (in use by another copy of the game); running in memory\n");
    EXPECT_EQ(labelText(readDump(files.root + "/shop.json"), kShopGoldTag), "60");
    // Its menu tells the player, in either language.
    const NoticeTexts notice = noticeTexts(Lang::r_l_store_in_use);
    EXPECT_EQ(run(path, "--frames 400 --dump '" + files.root + "/menu.json'"), 0) << report;
    EXPECT_EQ(shownDialogTexts(readDump(files.root + "/menu.json")),
              std::vector<std::string>{notice.english});
    EXPECT_EQ(run(path, "--frames 400 --lang zh --dump '" + files.root + "/menu.json'"), 0) << report;
    EXPECT_EQ(shownDialogTexts(readDump(files.root + "/menu.json")),
              std::vector<std::string>{notice.chinese});
    // A second window says it once on stderr and once on its menu: no message box holds it back.
    const std::string window = std::string("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy ") +
                               "SDL_AUDIODRIVER=dummy '" + ZORVANT_BINARY + "' --mute --frames 400 --save '" +
                               path + "' --dump '" + files.root + "/window.json' > /dev/null 2> '" +
                               files.root + "/err.txt'";
    EXPECT_EQ(std::system(window.c_str()), 0);
    report = contents(files.root + "/err.txt");
    EXPECT_EQ(report, "key-value store: cannot use " + path +
                          " (in use by another copy of the game); running in memory\n");
    EXPECT_EQ(shownDialogTexts(readDump(files.root + "/window.json")),
              std::vector<std::string>{notice.english});
    EXPECT_EQ(contents(path + "-wal"), "") << "the second copy wrote into the journal";
    const int status = first.end(SIGTERM);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(contents(files.root + "/first.txt"), "");
    EXPECT_EQ(storedGold(path), 10);
    // The first copy on the menu saved nothing: the store is as it was.
    EXPECT_EQ(contents(path), stored);
}

// Outcomes of copies of the game started together on a store that does not exist yet.
struct RaceTally {
    int runs = 0, correct = 0, silentLoss = 0, wrongReason = 0, other = 0;
};

// The program raced (another build's, to compare) and how many times each case is played.
std::string raceProgram() {
    const char* program = std::getenv("ZORVANT_RACE_PROGRAM");
    return program && *program ? program : ZORVANT_BINARY;
}
int raceRepetitions(int fallback) {
    const char* repeat = std::getenv("ZORVANT_RACE_REPEAT");
    return repeat && std::atoi(repeat) > 0 ? std::atoi(repeat) : fallback;
}

// Starts `copies` copies `offset` apart; copy i earns 5 x (i + 1) gold in the shop, dumps its scene
// and plays on until it is ended, so that all of them run at once. Exactly one copy may keep the
// store: its gold is stored, it says nothing, and every other one says the store is in use.
void raceOnce(const std::string& folder, int copies, std::chrono::microseconds offset, bool window,
              RaceTally& tally) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string save = folder + "/save.db", program = raceProgram();
    std::vector<pid_t> pids;
    for (int i = 0; i < copies; ++i) {
        const std::string script = folder + "/copy" + std::to_string(i) + ".txt";
        std::ofstream out(script);
        out << "wait 0.5\n";
        for (int tap = 0; tap <= i; ++tap) out << "tap 136 293\nwait 0.1\n";
        out << "dump " << folder << "/done" << i << ".json\n";
        for (int hour = 0; hour < 24; ++hour) out << "wait 3600\n";
    }
    for (int i = 0; i < copies; ++i) {
        if (i > 0) std::this_thread::sleep_for(offset);
        const std::string script = folder + "/copy" + std::to_string(i) + ".txt";
        const std::string errors = folder + "/err" + std::to_string(i) + ".txt";
        std::fflush(stdout);
        const pid_t pid = fork();
        if (pid == 0) {
            prepareChild(errors, window);
            execl(program.c_str(), program.c_str(), window ? "--mute" : "--headless", "--save", save.c_str(),
                  "--start", "shop", "--script", script.c_str(), static_cast<char*>(nullptr));
            std::_Exit(9);
        }
        pids.push_back(pid);
    }
    bool allDone = false;
    for (int wait = 0; wait < 3000 && !allDone; ++wait) {
        allDone = true;
        for (int i = 0; i < copies; ++i)
            allDone = allDone && std::filesystem::exists(folder + "/done" + std::to_string(i) + ".json");
        if (!allDone) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    for (pid_t pid : pids) {
        kill(pid, allDone ? SIGTERM : SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    const int stored = storedGold(save);
    int keepers = 0, told = 0, wrong = 0, keeperGold = -1;
    bool lost = false;
    for (int i = 0; i < copies; ++i) {
        const std::string said = contents(folder + "/err" + std::to_string(i) + ".txt");
        if (said.find("key-value store: cannot") == std::string::npos) {
            ++keepers;
            keeperGold = 5 * (i + 1);
            lost = lost || stored != keeperGold;
        } else if (said.find("(in use by another copy of the game)") != std::string::npos) {
            ++told;
        } else {
            ++wrong;
        }
    }
    ++tally.runs;
    if (allDone && keepers == 1 && told == copies - 1 && stored == keeperGold) {
        ++tally.correct;
        return;
    }
    std::string said;
    for (int i = 0; i < copies; ++i)
        said += "copy " + std::to_string(i) + ": " + contents(folder + "/err" + std::to_string(i) + ".txt");
    ADD_FAILURE() << "stored gold " << stored << (allDone ? "" : ", not every copy came to its dump") << "\n"
                  << said;
    if (lost)
        ++tally.silentLoss;
    else if (wrong > 0)
        ++tally.wrongReason;
    else
        ++tally.other;
}

TEST_F(StoreFaultsTest, CopiesStartedTogetherOnANewStoreLetExactlyOneKeepIt) {
    struct Case {
        int copies;
        bool window;
        int repetitions;
    };
    const Case cases[] = {{2, false, 4}, {3, false, 2}, {2, true, 1}};
    std::printf("| copies | host | offset (ms) | runs | correct | silent loss | wrong reason | other |\n");
    for (const Case& c : cases) {
        for (int milliseconds : {0, 1, 2, 5, 10}) {
            SCOPED_TRACE(std::to_string(c.copies) + (c.window ? " windows " : " headless copies ") +
                         std::to_string(milliseconds) + " ms apart");
            RaceTally tally;
            for (int repetition = 0; repetition < raceRepetitions(c.repetitions); ++repetition)
                raceOnce(files.root + "/race", c.copies, std::chrono::milliseconds(milliseconds), c.window,
                         tally);
            std::printf("| %d | %s | %d | %d | %d | %d | %d | %d |\n", c.copies,
                        c.window ? "window" : "headless", milliseconds, tally.runs, tally.correct,
                        tally.silentLoss, tally.wrongReason, tally.other);
            EXPECT_EQ(tally.correct, tally.runs);
        }
    }
}

TEST_F(StoreFaultsTest, OnlyARegularFileIsAStoreAndAnythingElseIsRefusedAtOnce) {
    const std::string folder = files.root + "/odd";
    std::filesystem::create_directories(folder);
    std::vector<int> sockets;
    const struct {
        const char* kind;
        std::function<bool(const std::string&)> make;
    } cases[] = {
        {"a FIFO", [](const std::string& path) { return mkfifo(path.c_str(), 0600) == 0; }},
        {"a socket",
         [&](const std::string& path) {
             sockaddr_un address = {};
             address.sun_family = AF_UNIX;
             if (path.size() >= sizeof address.sun_path) return false;
             std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
             sockets.push_back(socket(AF_UNIX, SOCK_STREAM, 0));
             return bind(sockets.back(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
         }},
        {"a character device",
         [](const std::string& path) { return symlink("/dev/zero", path.c_str()) == 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::string path = folder + "/" + std::to_string(&c - cases) + ".db";
        ASSERT_TRUE(c.make(path));
        EXPECT_EQ(run(path, "--frames 30", false), 0) << report;
        EXPECT_EQ(report, "key-value store: cannot open " + path + " (it is " + c.kind +
                              ", not a file); running in memory\n");
        EXPECT_FALSE(std::filesystem::exists(path + "-wal"));
    }
    for (int socket : sockets) close(socket);
}

TEST_F(StoreFaultsTest, APathTooLongSaysSo) {
    std::string folder = files.root;
    for (const char part : {'a', 'b', 'c'}) folder += "/" + std::string(180, part);
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/save.db";
    EXPECT_EQ(run(path, "--frames 30"), 0) << report;
    EXPECT_EQ(report, "key-value store: cannot use " + path + " (the path is too long); running in memory\n");
}

TEST_F(StoreFaultsTest, AnEmptyFileBesideItsJournalIsKeptAsideWithTheJournal) {
    // A copy or a backup that cut the file but kept its journal: the journal holds the record.
    const std::string source = files.root + "/source.db", path = files.root + "/save.db";
    storeWithGold(source, 14);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(source.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA wal_autocheckpoint=0; VACUUM", nullptr, nullptr, nullptr), SQLITE_OK);
    const std::string journal = contents(source + "-wal");
    sqlite3_close(db);
    ASSERT_GT(journal.size(), 4096u);
    write(path, "");
    write(path + "-wal", journal);
    EXPECT_EQ(play(path), 0) << report;
    EXPECT_NE(report.find(path + " was empty beside a journal of " + std::to_string(journal.size()) +
                          " bytes; the two are kept as " + path + "-empty1 and " + path + "-empty1-wal"),
              std::string::npos)
        << report;
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;
    EXPECT_EQ(contents(path + "-empty1"), "");
    EXPECT_EQ(contents(path + "-empty1-wal"), journal);
    // The game starts afresh on a new store.
    EXPECT_EQ(storedGold(path), 0);
}

TEST_F(StoreFaultsTest, AFullDiskStillShowsTheStoredProgressAndSaysTheDiskIsFull) {
    // A small file system of its own, filled up, in a mount namespace of the test's.
    if (std::system("unshare -m true > /dev/null 2>&1") != 0) GTEST_SKIP() << "no mount namespace";
    const std::string source = files.root + "/source.db", disk = files.root + "/disk", out = outputFolder();
    storeWithGold(source, 10);
    std::filesystem::create_directories(disk);
    const std::string save = disk + "/save.db";
    const std::string game = std::string("'") + ZORVANT_BINARY + "' --headless --save '" + save + "' ";
    const std::string script =
        "mount -t tmpfs -o size=256k tmpfs '" + disk + "' && cp '" + source + "' '" + save +
        "' && (dd if=/dev/zero of='" + disk + "/filler' bs=4k > /dev/null 2>&1 || true) && " + game +
        "--start shop --frames 60 --dump '" + out + "/shop.json' 2> '" + out + "/err.txt' && " + game +
        "--frames 400 --dump '" + out + "/menu.json' 2> /dev/null && cmp -s '" + source + "' '" + save + "'";
    EXPECT_EQ(std::system(("unshare -m sh -c \"" + script + "\"").c_str()), 0);
    report = contents(out + "/err.txt");
    EXPECT_EQ(report, "key-value store: cannot use " + save + " (the disk is full); running in memory\n");
    EXPECT_EQ(labelText(readDump(out + "/shop.json"), kShopGoldTag), "50");
    EXPECT_EQ(shownDialogTexts(readDump(out + "/menu.json")),
              std::vector<std::string>{noticeTexts(Lang::r_l_store_disk_full).english});
}

TEST_F(StoreFaultsTest, ASignalEndsTheRunAsAQuitDoes) {
    const std::string path = files.root + "/signalled.db";
    storeWithGold(path, 3);
    const struct {
        int signal;
        bool window;
    } cases[] = {{SIGTERM, false}, {SIGINT, false}, {SIGHUP, false}, {SIGTERM, true}, {SIGHUP, true}};
    for (const auto& c : cases) {
        const int signal = c.signal;
        SCOPED_TRACE(std::string(strsignal(signal)) + (c.window ? " to a window" : " to a headless run"));
        RunningGame game(path, files.root + "/game.txt", c.window);
        // The store is open once its index is there; a few frames later the run is well under way.
        for (int i = 0; i < 1000 && !std::filesystem::exists(path + "-shm"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const int status = game.end(signal);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_EQ(contents(files.root + "/game.txt"), "");
        // Closed and checkpointed: the whole store is in its file.
        for (const char* suffix : {"-wal", "-shm"})
            EXPECT_FALSE(std::filesystem::exists(path + suffix)) << suffix;
        EXPECT_EQ(storedGold(path), 15);
    }
}

TEST_F(StoreFaultsTest, AWindowWithoutAHomeFolderSaysProgressIsNotKept) {
    const std::string out = files.root + "/window.json";
    const std::string command = std::string("env -u HOME -u XDG_DATA_HOME SDL_VIDEODRIVER=dummy ") +
                                "SDL_AUDIODRIVER=dummy '" + ZORVANT_BINARY +
                                "' --mute --frames 250 --dump '" + out + "' > /dev/null 2> '" + files.root +
                                "/err.txt'";
    const int status = std::system(command.c_str());
    report = contents(files.root + "/err.txt");
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << report;
    EXPECT_NE(report.find("neither HOME nor XDG_DATA_HOME is set"), std::string::npos) << report;
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;
    EXPECT_EQ(shownDialogTexts(readDump(out)),
              std::vector<std::string>{noticeTexts(Lang::r_l_store_unkept).english});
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
    EXPECT_NE(report.find("locked by another program"), std::string::npos) << report;
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;
    // Progress made in memory from then on is lost at exit: the menu says so.
    EXPECT_EQ(run(path, "--frames 400 --dump '" + files.root + "/menu.json'"), 0) << report;
    EXPECT_EQ(shownDialogTexts(readDump(files.root + "/menu.json")),
              std::vector<std::string>{noticeTexts(Lang::r_l_store_unkept).english});
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(contents(path), before);
}

}  // namespace
