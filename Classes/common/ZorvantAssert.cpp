// The "Assert error" box of the program's assertions.
#include "common/ZorvantAssert.h"

#include <cstdio>

#include "engine/platform.h"

void zorvantAssertFailed(const char* source, const char* function, int line) {
    char text[256];
    std::snprintf(text, sizeof text, "%s function:%s line:%d", source, function, line);
    zen::showMessageBox("Assert error", text);
}
