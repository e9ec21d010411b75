// A model of a power cut for the crash test: an SQLite file system that keeps what the program wrote
// in memory and lets it reach the disk only when the file is synced, so a process killed at any
// moment leaves on disk exactly what a machine losing power then would keep.
#pragma once

#include <string>

namespace harness {

/// Makes the model the default SQLite file system of this process (call once, in the process whose
/// power is to be cut, before its store opens). Files SQLite does not journal pass straight through.
/// Every name this process adds to a folder (a new folder, a file made or renamed into place) is
/// noted in the file `entries`, and so is every sync of a folder: a name its folder was not synced
/// after is lost in the cut, as the strict POSIX model of a disk has it.
void installPowerCutFileSystem(const std::string& entries);

/// The power cut for the folders: removes every name noted in `entries` whose folder was not synced
/// after it was made (a folder with all it holds), then empties the notes. The number removed.
int dropUnsyncedEntries(const std::string& entries);

}  // namespace harness
