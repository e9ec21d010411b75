// SDL2_mixer is opened by the window host when its audio device opens, not at start.
#pragma once

namespace zen::sdl {

/// Opens SDL2_mixer and the codec libraries it links (once; a mixer that cannot be opened is said
/// when the device opens). Called before SDL's audio starts: where no device opens, SDL's audio stops
/// by waiting for its device-watching thread, which sleeps 100 ms at a time once it has started.
void loadMixerLibrary();

}  // namespace zen::sdl
