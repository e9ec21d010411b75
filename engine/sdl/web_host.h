// The web page's host: the same run as the desktop's, driven by the browser's frame callback instead of
// a blocking loop, with the save folder kept in the browser's storage.
#pragma once

#include <string>
#include <vector>

#include "engine/host/host_runner.h"

namespace zen::sdl {

/// Starts the run and returns at once. The save folder is first loaded from the browser's storage
/// (IndexedDB); then frames run from the browser's frame callback until the run ends, when the page's
/// `Module.onZorvantExit(status)` is called. Every completed save, and the page being hidden, writes
/// the folder back.
void startWebHost(const std::vector<std::string>& args, const HostEnvironment& environment);

}  // namespace zen::sdl
