// Where the host finds the game's resources and keeps the save file.
#pragma once

#include <string>

namespace zen {

/// The resource root: $ZORVANT_ASSETS when set and not empty, else `builtIn`.
std::string resourceRootFromEnvironment(const std::string& builtIn);
/// $XDG_DATA_HOME/zorvant/save.db (default ~/.local/share/zorvant/save.db), creating its directory;
/// "" when no home is known.
std::string defaultSaveFile();
/// Creates a directory and its parents; true when it exists afterwards.
bool makeDirectories(const std::string& path);

}  // namespace zen
