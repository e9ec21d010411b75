// A model of a power cut for the crash test: an SQLite file system that keeps what the program wrote
// in memory and lets it reach the disk only when the file is synced, so a process killed at any
// moment leaves on disk exactly what a machine losing power then would keep.
#pragma once

namespace harness {

/// Makes the model the default SQLite file system of this process (call once, in the process whose
/// power is to be cut, before its store opens). Files SQLite does not journal pass straight through.
void installPowerCutFileSystem();

}  // namespace harness
