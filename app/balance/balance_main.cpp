// `zorvant-balance`: plays rounds of one game at one level with its bot, headless, and prints one line
// per round; `tools/balance` runs many of these at once and makes the report.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "AppShell.h"
#include "autoplay/BotRound.h"
#include "engine/audio_player.h"
#include "engine/director.h"
#include "engine/file_locator.h"
#include "engine/headless/headless_backend.h"
#include "engine/host/host_hooks.h"
#include "engine/host/host_paths.h"
#include "engine/host/host_session.h"
#include "engine/host/number_text.h"
#include "engine/key_value_store.h"
#include "engine/platform.h"
#include "view/data/GameDef.h"

namespace {

// Turns the command line into a series of bot rounds on a windowless, muted host. The arguments
// are parsed and the game looked up before any engine state is set up, so a bad call ends early
// with status 2. The host then starts once at the selector, and every round runs on that same
// session with its own seed. Results go to stdout and messages to stderr, so the rows can be
// piped. A failed start or a round that doesn't end gives status 1, after the same clean-up as a
// good run.
const char kUsage[] =
    "usage: zorvant-balance --list\n"
    "       zorvant-balance --game N --level L --reaction SECONDS [--skill K] [--ties T]\n"
    "                       --seeds FIRST COUNT\n"
    "  --list      the games of this build, one id a line\n"
    "  otherwise   COUNT rounds of game N at level L (1..5), seeds FIRST.., the bot's median reaction\n"
    "              SECONDS and its skill K (0.1 to 10, default 1; see zorvant --help), its ties between\n"
    "              equally urgent choices reordered by T (default 0: the run's own order), one line each:\n"
    "              game level reaction seed won score seconds coins skill\n";

int usageError(const std::string& message) {
    std::fprintf(stderr, "zorvant-balance: %s\n%s", message.c_str(), kUsage);
    return 2;
}

struct Request {
    // The zeros and the -1 below mean "not given", which parse checks at its end. Reaction needs
    // -1 because 0 is a valid reaction; a first seed of 0 is valid too, so `count`, at least 1
    // when given, shows whether --seeds was there.
    long long game = 0, level = 0, firstSeed = 0, count = 0, ties = 0;
    float reaction = -1;
    float skill = 1;
};

// Fills `request` option by option and returns false with `error` set at the first problem. The
// failing returns use the comma operator: the message is assigned, then false is returned. An
// option given twice keeps its last value.
bool parse(const std::vector<std::string>& args, Request& request, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        // Looks `ahead` places past the option, giving null beyond the end, so a trailing "--game"
        // is reported as lacking its value instead of reading outside the list.
        const auto value = [&](size_t ahead) -> const std::string* {
            return i + ahead < args.size() ? &args[i + ahead] : nullptr;
        };
        // Tested before the value is fetched, so a misspelt last option is called unknown, not
        // short of a value.
        if (option != "--game" && option != "--level" && option != "--reaction" && option != "--skill" &&
            option != "--ties" && option != "--seeds")
            return error = "unknown option '" + option + "'", false;
        const std::string* first = value(1);
        if (!first) return error = "option " + option + " needs a value", false;
        bool ok = false;
        if (option == "--game") {
            // Any whole number: whether the build has that game is said after the options.
            ok = zen::parseWholeNumber(*first, 1, 0x7fffffffLL, request.game);
        } else if (option == "--level") {
            ok = zen::parseWholeNumber(*first, 1, 5, request.level);
        } else if (option == "--reaction") {
            ok = zen::parseFiniteNumber(*first, request.reaction) && request.reaction >= 0 &&
                 request.reaction <= 5;
        } else if (option == "--skill") {
            ok =
                zen::parseFiniteNumber(*first, request.skill) && request.skill >= 0.1f && request.skill <= 10;
        } else if (option == "--ties") {
            ok = zen::parseWholeNumber(*first, 0, 0xffffffffLL, request.ties);
        } else {
            const std::string* second = value(2);
            if (!second) return error = "option --seeds needs FIRST and COUNT", false;
            ok = zen::parseWholeNumber(*first, 0, 0xffffffffLL, request.firstSeed) &&
                 zen::parseWholeNumber(*second, 1, 1000000, request.count);
            if (!ok) return error = "bad value '" + *first + " " + *second + "' for --seeds", false;
            // Together with the loop's own ++i this passes the option and both numbers: --seeds at
            // index 6 continues at 9. The `continue` skips the single step meant for options with
            // one value.
            i += 2;
            continue;
        }
        if (!ok) return error = "bad value '" + *first + "' for " + option, false;
        ++i;
    }
    // Skill and ties are left out here because their defaults will do.
    if (!request.game || !request.level || request.reaction < 0 || !request.count)
        return error = "--game, --level, --reaction and --seeds are all needed", false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Only valid alone; next to other arguments --list reaches parse, which rejects it as unknown.
    if (args.size() == 1 && args[0] == "--list") {
        for (const GameDef& game : gameTable()) std::printf("%d\n", game.id);
        return 0;
    }
    Request request;
    std::string error;
    if (!parse(args, request, error)) return usageError(error);
    // The cast loses nothing, since parse accepts no game above 0x7fffffff.
    if (!findGameDef(static_cast<int>(request.game)))
        return usageError("game " + std::to_string(request.game) + " is not in this build");

    // Declared ahead of the session that refers to it, so it is destroyed after it.
    zen::HeadlessBackend backend(false);
    zen::setPlatform(&backend.getPlatform());
    zen::ScreenView::shared().setFrameSize(zen::Size(960, 640));
    zen::FileLocator::shared().setResourceRoot(zen::resourceRootFromEnvironment(ZORVANT_ASSET_DIR));
    zen::KeyValueStore::shared().open("");
    zen::HostOptions options;
    options.headless = true;
    options.mute = true;
    zen::HostHooks::shared().setOptions(options);
    zen::HostSession session(backend);
    auto app = std::make_unique<AppShell>();
    // The session gets a plain pointer; `app` keeps ownership until the reset at the end.
    session.attachApplication(app.get());
    int status = 0;
    // The selector as `--start selector` opens it: every shared sheet loaded and the store filled.
    if (!app->onLaunch() || !zen::HostHooks::shared().runStartHandler("selector")) {
        std::fprintf(stderr, "zorvant-balance: the game did not start\n");
        // Sets the status without returning: the loop condition then skips all rounds and the
        // clean-up still runs.
        status = 1;
    }
    for (long long i = 0; status == 0 && i < request.count; ++i) {
        const long long seed = request.firstSeed + i;
        // Reseeded for each round, so the draws for seed 7 start the same whether the run began at
        // 5 or at 7.
        srand48(static_cast<long>(seed));
        PlayerSettings player;
        player.reaction = request.reaction;
        player.skill = request.skill;
        player.ties = static_cast<std::uint64_t>(request.ties);
        const RoundOutcome round =
            playBotRound(static_cast<int>(request.game), static_cast<int>(request.level), player,
                         [&session] { session.step(); });
        if (!round.finished) {
            std::fprintf(stderr, "zorvant-balance: game %lld level %lld seed %lld did not end\n",
                         request.game, request.level, seed);
            // One unfinished round ends the whole run; the rows before it are already out.
            status = 1;
            break;
        }
        std::printf("%lld %lld %.3f %lld %d %d %d %d %.2f\n", request.game, request.level, request.reaction,
                    seed, round.won ? 1 : 0, round.score, round.seconds, round.coins, request.skill);
        // A pipe would otherwise hold rows back in the buffer; this way a reader gets each one as
        // its round ends, and a later crash loses none of them.
        std::fflush(stdout);
    }
    // Reached on success and failure alike. The platform pointer is cleared last, while the
    // backend it points into still exists.
    zen::Director::shared().reset();
    app.reset();
    zen::audioPlayer().end();
    zen::KeyValueStore::shared().close();
    zen::HostHooks::shared().reset();
    zen::setPlatform(nullptr);
    return status;
}
