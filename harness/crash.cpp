// The crash test: the game is killed with SIGKILL at random moments while it saves (a first start, a
// won round, a long run of shop purchases), then started again on the same store. The record must
// verify and equal a state the uninterrupted run passes through, never older than the last save
// that had completed before the kill. Every other trial is a power cut instead: the run writes
// through a model of the page cache that keeps only what was synced when the process dies, and the
// names it added to folders not synced since are lost too. The killed runs keep their store where
// the window host does, in folders the game makes itself; a power cut also comes after a run that
// ended on its own.
//   zorvant_crash TRIALS SEED DIRECTORY
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/host/host_paths.h"
#include "engine/host/host_runner.h"
#include "engine/key_value_store.h"
#include "harness_support.h"
#include "power_cut.h"
#include "record_check.h"

namespace {

int runGame(const std::vector<std::string>& args) {
    return zen::runHost(args, harness::headlessGame());
}

// The data folder the killed runs are given: the game makes its own folder in it, as a window does.
std::string dataHome(const std::string& directory) {
    return directory + "/home/.local/share";
}

// The store the window host keeps under `dataHome`, its folders made by the game (in the child).
std::string gameSaveFile(const std::string& directory) {
    setenv("XDG_DATA_HOME", dataHome(directory).c_str(), 1);
    return zen::defaultSaveFile();
}

// Where the power-cut model notes the names added to folders.
std::string entriesFile(const std::string& directory) {
    return directory + "/entries.txt";
}

// The saving run: a first start into a won round of game 1, then free gold and purchases in the shop.
// Each committed record's "data" goes to `announce` (a pipe), length first.
[[noreturn]] void savingRun(const std::string& directory, const std::string& save, int announce) {
    zen::KeyValueStore::shared().setCommitObserver([announce] {
        const std::string data = zen::KeyValueStore::shared().getString("data");
        const unsigned length = static_cast<unsigned>(data.size());
        if (write(announce, &length, sizeof length) != sizeof length ||
            write(announce, data.data(), length) != static_cast<ssize_t>(length))
            std::_Exit(9);
    });
    const std::string script = directory + "/purchases.txt";
    {
        std::ofstream out(script);
        // Free gold (5 a tap) until a slipper (100) can be bought, then the purchase and its message
        // closed; twenty times over.
        out << "wait 0.5\n";
        for (int i = 0; i < 20; ++i) {
            for (int tap = 0; tap < 20; ++tap) out << "tap 136 293\nwait 0.04\n";
            out << "tap 350 80\nwait 0.3\ntap 400 260\nwait 0.3\n";
        }
    }
    int status = runGame(
        {"--headless", "--save", save, "--seed", "5", "--start", "game1", "--autoplay", "--frames", "3000"});
    if (status == 0) status = runGame({"--headless", "--save", save, "--start", "shop", "--script", script});
    std::_Exit(status);
}

struct Run {
    std::vector<std::string> committed;  // "data" of each record the run committed, in order
    std::vector<double> seconds;         // when each reached the parent, from the start of the run
    int status = 0;
    bool killed = false;
};

// Starts the saving run on `save` (the game's own store file when "") in a child and kills it after
// `killAfter` seconds (never when < 0); with `powerCut` what the child wrote but did not sync is lost
// with it.
Run savingChild(const std::string& directory, const std::string& save, double killAfter,
                bool powerCut = false) {
    Run run;
    int channel[2];
    if (pipe(channel) != 0) std::exit(3);
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        if (powerCut) harness::installPowerCutFileSystem(entriesFile(directory));
        savingRun(directory, save.empty() ? gameSaveFile(directory) : save, channel[1]);
    }
    close(channel[1]);
    const auto started = std::chrono::steady_clock::now();
    std::thread reader([&] {
        unsigned length = 0;
        while (read(channel[0], &length, sizeof length) == sizeof length) {
            std::string data(length, '\0');
            size_t got = 0;
            while (got < length) {
                const ssize_t n = read(channel[0], &data[got], length - got);
                if (n <= 0) break;
                got += static_cast<size_t>(n);
            }
            if (got != length) break;
            run.committed.push_back(data);
            run.seconds.push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        }
    });
    if (killAfter >= 0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(killAfter));
        run.killed = kill(child, SIGKILL) == 0;
    }
    waitpid(child, &run.status, 0);
    reader.join();
    close(channel[0]);
    if (run.killed && !(WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGKILL)) run.killed = false;
    // The shared-memory index lives in memory only: a power cut takes it too.
    if (run.killed && powerCut) unlink((save + "-shm").c_str());
    return run;
}

// The power cut's loss of folder entries, after the run died or ended.
int cutFolders(const std::string& directory) {
    return harness::dropUnsyncedEntries(entriesFile(directory));
}

std::string storedData(const std::string& save) {
    struct stat status;
    if (stat(save.c_str(), &status) != 0) return "";
    zen::KeyValueStore store;
    store.open(save);
    const std::string data = store.getString("data");
    store.close();
    return data;
}

// The game started again on its store, as after the crash; its complaints on stderr.
std::string restart(const std::string& directory) {
    const std::string errors = directory + "/restart.err";
    const pid_t child = fork();
    if (child == 0) {
        if (!freopen(errors.c_str(), "w", stderr)) std::_Exit(8);
        std::_Exit(runGame({"--headless", "--save", gameSaveFile(directory), "--frames", "60"}));
    }
    int status = 0;
    waitpid(child, &status, 0);
    std::ifstream in(errors);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        text += "restart exited with status " + std::to_string(status);
    return text;
}

void removeStore(const std::string& save) {
    for (const char* suffix : {"", "-wal", "-shm"}) unlink((save + suffix).c_str());
}

}  // namespace

int main(int argc, char** argv) {
    harness::Arguments arguments;
    if (!harness::readArguments(argc, argv, "zorvant_crash KILLS SEED DIRECTORY", "crash test", "kills",
                                arguments))
        return 2;
    srand48(arguments.seed);

    const std::string reference = arguments.path + "/reference.db";
    removeStore(reference);
    const auto started = std::chrono::steady_clock::now();
    const Run whole = savingChild(arguments.path, reference, -1);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (!WIFEXITED(whole.status) || WEXITSTATUS(whole.status) != 0 || whole.committed.size() < 3) {
        std::printf("crash test: FAILED: the uninterrupted run failed (status %d, %zu saves)\n", whole.status,
                    whole.committed.size());
        return 1;
    }
    std::printf("crash test: the uninterrupted run saves %zu times in %.2f s\n", whole.committed.size(),
                seconds);

    const std::string save = dataHome(arguments.path) + "/zorvant/save.db";
    // A run under the model that ends on its own, then the power cut: every save must be on the disk.
    std::filesystem::remove_all(arguments.path + "/home");
    cutFolders(arguments.path);
    const Run ended = savingChild(arguments.path, "", -1, true);
    const int droppedAtEnd = cutFolders(arguments.path);
    std::string endWhy;
    if (!WIFEXITED(ended.status) || WEXITSTATUS(ended.status) != 0 ||
        storedData(save) != whole.committed.back() || !harness::recordVerifies(save, endWhy)) {
        std::printf(
            "crash test: FAILED: a power cut after a run that ended on its own leaves %s (%d folder "
            "entries not synced)\n",
            storedData(save).empty() ? "no record" : "another record", droppedAtEnd);
        return 1;
    }
    // Per kind of end (a kill, a power cut): how many, and where the record stood.
    struct Tally {
        const char* name;
        int ends = 0, beforeFirst = 0, atLastSave = 0, atNextSave = 0;
    };
    Tally tallies[2] = {{"kills"}, {"power cuts"}};
    int killed = 0, finished = 0, cutAfterEnd = 0, droppedEntries = 0;
    // Runs are as fast as the machine lets them; one that ends before its kill makes the later kill
    // times shorter (`pace`), and trials go on until the asked number of kills has happened.
    double pace = 1;
    for (long trial = 0; killed < arguments.count && trial < arguments.count * 20; ++trial) {
        std::filesystem::remove_all(arguments.path + "/home");
        cutFolders(arguments.path);
        const bool powerCut = killed % 2 == 1;
        Tally& tally = tallies[powerCut ? 1 : 0];
        // Half the kills land within a millisecond of a moment the uninterrupted run was saving.
        double at = drand48() * seconds;
        if (drand48() < 0.5) {
            const size_t which = static_cast<size_t>(lrand48()) % whole.seconds.size();
            at = std::max(0.0, whole.seconds[which] + (drand48() - 0.5) * 0.002);
        }
        const Run run = savingChild(arguments.path, "", at * pace, powerCut);
        if (powerCut) droppedEntries += cutFolders(arguments.path);
        if (!run.killed) {
            ++finished;
            pace *= 0.8;
            // A run that ended on its own has every save on the disk, whenever the power goes.
            std::string why;
            if (powerCut &&
                (storedData(save) != whole.committed.back() || !harness::recordVerifies(save, why))) {
                std::printf("crash test: FAILED: trial %ld: a power cut after the run ended leaves %s\n",
                            trial, storedData(save).empty() ? "no record" : "another record");
                return 1;
            }
            cutAfterEnd += powerCut;
            continue;
        }
        ++killed;
        ++tally.ends;
        // The states this run reached before the kill are the uninterrupted run's, in order.
        const size_t done = run.committed.size();
        for (size_t i = 0; i < done; ++i) {
            if (i >= whole.committed.size() || run.committed[i] != whole.committed[i]) {
                std::printf("crash test: FAILED: trial %ld: save %zu differs from the uninterrupted run's\n",
                            trial, i);
                return 1;
            }
        }
        std::string why;
        const std::string data = storedData(save);
        const bool verifies = !data.empty() && harness::recordVerifies(save, why);
        bool allowed = false;
        if (done == 0 && data.empty()) {
            ++tally.beforeFirst;
            allowed = true;
        } else if (verifies && done > 0 && data == whole.committed[done - 1]) {
            ++tally.atLastSave;
            allowed = true;
        } else if (verifies && done < whole.committed.size() && data == whole.committed[done]) {
            ++tally.atNextSave;  // the save under way when the kill came had reached the disk
            allowed = true;
        }
        if (!allowed) {
            size_t older = 0;
            for (size_t i = 0; i < done; ++i)
                if (whole.committed[i] == data) older = i + 1;
            std::printf("crash test: FAILED: trial %ld (%s): after %zu completed saves the store holds %s\n",
                        trial, powerCut ? "power cut" : "kill", done,
                        verifies ? (older ? ("the record of save " + std::to_string(older)).c_str()
                                          : "a record of another state")
                                 : ("no valid record (" + why + ")").c_str());
            return 1;
        }
        const std::string complaints = restart(arguments.path);
        const std::string after = storedData(save);
        if (!complaints.empty() || !harness::recordVerifies(save, why) || (!data.empty() && after != data) ||
            (data.empty() && after != whole.committed[0])) {
            std::printf("crash test: FAILED: trial %ld: the restart %s\n", trial,
                        complaints.empty() ? "changed the record" : complaints.c_str());
            return 1;
        }
    }
    if (killed < arguments.count) {
        std::printf("crash test: FAILED: only %d of %ld kills landed before the runs ended\n", killed,
                    arguments.count);
        return 1;
    }
    std::printf(
        "crash test: %d runs finished before their end came (%d of them then had the power cut); every "
        "record verified and the restart kept it; the power cuts dropped %d folder entries not yet synced\n",
        finished, cutAfterEnd, droppedEntries);
    std::printf(
        "| end | tries | before the first save | at the last completed save | at the save under way |\n");
    std::printf("| --- | --- | --- | --- | --- |\n");
    for (const Tally& tally : tallies)
        std::printf("| %s | %d | %d | %d | %d |\n", tally.name, tally.ends, tally.beforeFirst,
                    tally.atLastSave, tally.atNextSave);
    return 0;
}
