// The desktop window host: an SDL2 window drawn by SdlRenderer, mouse and touch input, paced frames.
#pragma once

#include <memory>

#include "engine/host/host_backend.h"
#include "engine/host/host_options.h"

namespace zen::sdl {

/// Opens the window (`options.windowPixels`, resizable, `options.fullscreen`) with its platform; null,
/// after saying why on stderr, when no window can be opened (no display).
std::unique_ptr<HostBackend> createWindowBackend(const HostOptions& options);

}  // namespace zen::sdl
