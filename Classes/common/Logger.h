// The debug log entry point: silent in the product, optionally on stderr in debug builds.
#pragma once

class Logger {
  public:
    /// printf-style debug line. Writes nothing in a release build; a debug build writes it to stderr
    /// only when the environment variable ZORVANT_DEBUG_LOG is set.
    static void logd(const char* format, ...) __attribute__((format(printf, 1, 2)));
    /// Writes every line to stderr in any build from now on (a test host that reads the log asks).
    static void setEcho(bool on);
};
