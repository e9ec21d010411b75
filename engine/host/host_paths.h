// Where the host finds the game's resources and keeps the save file.
#pragma once

#include <string>
#include <vector>

namespace zen {

/// The resource root: $ZORVANT_ASSETS when set and not empty, else `builtIn`.
std::string resourceRootFromEnvironment(const std::string& builtIn);
/// The first of `candidates` (directories relative to the one holding `executable`) that contains
/// the file `marker`, normalised; "" when none does.
std::string resourceRootBeside(const std::string& executable, const std::vector<std::string>& candidates,
                               const std::string& marker);
/// The path of this process's executable, symbolic links resolved; "" when it cannot be read.
std::string executablePath();
/// $XDG_DATA_HOME/zorvant/save.db (default ~/.local/share/zorvant/save.db), creating its directory;
/// "" when no home is known.
std::string defaultSaveFile();
/// Creates a directory and its parents (private to the user, each one synced into its parent so that
/// it survives a power cut); true when it exists afterwards.
bool makeDirectories(const std::string& path);

}  // namespace zen
