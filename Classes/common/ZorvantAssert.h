// The program's assertion: a failed check shows the engine's "Assert error" box and play goes on.
#pragma once

/// Shows "Assert error" with the text "SOURCE function:FUNCTION line:LINE" and returns.
void zorvantAssertFailed(const char* source, const char* function, int line);

/// Checks a condition; on failure shows the box naming the given place (source path, function name,
/// line) and goes on.
#define ZORVANT_ASSERT(condition, source, function, line)                    \
    do {                                                                     \
        if (!(condition)) zorvantAssertFailed((source), (function), (line)); \
    } while (0)
