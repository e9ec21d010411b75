// The current platform and the message box that goes through it.
#include "engine/platform.h"

#include <cstdio>

namespace zen {

namespace {
Platform* current = nullptr;
}

Platform* platform() {
    return current;
}

void setPlatform(Platform* p) {
    current = p;
}

void showMessageBox(const std::string& title, const std::string& text) {
    if (current) {
        current->showMessageBox(title, text);
    } else {
        std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    }
}

}  // namespace zen
