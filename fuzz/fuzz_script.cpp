// Script text: parsed, printed and parsed again to the same commands.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/host/script.h"

namespace {

// Ends every command with a newline, so the joined text is itself a script that parseScript can
// read back.
std::string print(const std::vector<zen::ScriptCommand>& commands) {
    std::string text;
    for (const zen::ScriptCommand& command : commands) text += zen::formatScriptCommand(command) + "\n";
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<zen::ScriptCommand> commands;
    std::string error;
    // Rejecting the input is a normal outcome, not a finding; only the error message is checked
    // then.
    if (!zen::parseScript(std::string(reinterpret_cast<const char*>(data), size), commands, error)) {
        if (error.find('\0') != std::string::npos) std::abort();  // messages show no raw NUL
        return 0;
    }
    const std::string printed = print(commands);
    std::vector<zen::ScriptCommand> again;
    // Commands are compared through their printed text, so printing must be stable: parsing the
    // printed script and printing it again has to give identical bytes, with as many commands as
    // the input had.
    if (!zen::parseScript(printed, again, error) || again.size() != commands.size() ||
        print(again) != printed)
        std::abort();
    return 0;
}
