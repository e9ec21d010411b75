// The "Assert error" box of the program's assertions.
#include "common/ZorvantAssert.h"

#include <string>

#include "engine/platform.h"

void zorvantAssertFailed(const char* source, const char* function, int line) {
    // Built as a string so that a long source path is never cut short.
    zen::showMessageBox("Assert error",
                        std::string(source) + " function:" + function + " line:" + std::to_string(line));
}
