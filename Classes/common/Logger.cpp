// Debug logging: compiled to nothing unless this is a debug build and the log is asked for.
#include "common/Logger.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

void Logger::logd(const char* format, ...) {
#ifndef NDEBUG
    static const bool enabled = std::getenv("ZORVANT_DEBUG_LOG") != nullptr;
    if (!enabled) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    size_t length = std::strlen(format);
    if (length == 0 || format[length - 1] != '\n') std::fputc('\n', stderr);
#else
    (void)format;
#endif
}
