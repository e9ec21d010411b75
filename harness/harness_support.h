// What the monkey and the crash test share: the game on the headless host, and their command line.
#pragma once

#include <functional>
#include <string>

#include "engine/host/host_runner.h"

namespace harness {

/// The game's program on the headless host; `created` sees the application once it is made.
zen::HostEnvironment headlessGame(std::function<void(zen::Application*)> created = nullptr);

/// Reads "COUNT SEED PATH" and prints how to replay the run ("TITLE: COUNT NOUN, seed S (replay: ...)");
/// prints `usage` and returns false when they are not all there.
struct Arguments {
    long count = 0;
    unsigned seed = 0;
    std::string path;
};
bool readArguments(int argc, char** argv, const char* usage, const char* title, const char* noun,
                   Arguments& out);

}  // namespace harness
