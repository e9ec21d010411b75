// Debug logging: silent unless a debug build is asked for it, or a test host turns the echo on.
#include "common/Logger.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool echo = false;

}  // namespace

void Logger::setEcho(bool on) {
    echo = on;
}

void Logger::logd(const char* format, ...) {
#ifndef NDEBUG
    static const bool enabled = std::getenv("ZORVANT_DEBUG_LOG") != nullptr;
#else
    constexpr bool enabled = false;
#endif
    if (!enabled && !echo) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    size_t length = std::strlen(format);
    if (length == 0 || format[length - 1] != '\n') std::fputc('\n', stderr);
}
