// Writes a run's input as a script: every event with the frame it arrived before, so that playing the
// file back (with the same seed) repeats the run.
#pragma once

#include <string>
#include <vector>

#include "engine/host/script.h"
#include "engine/touch_dispatcher.h"

namespace zen {

/// Collects events in memory and writes them with save().
class InputRecorder {
  public:
    /// A comment line at the top (e.g. the options to replay with).
    void setHeader(const std::string& comment) { header = comment; }
    void touch(long long frame, TouchPhase phase, int id, Vec2 point);
    void simple(long long frame, ScriptCommand::Kind kind);
    void systemTime(long long frame, long long minutes);
    /// The recorded commands so far.
    const std::vector<ScriptCommand>& getCommands() const { return commands; }
    /// Writes the script, ending with "@FRAME quit" at `endFrame`; false (said on stderr) on failure.
    bool save(const std::string& path, long long endFrame) const;

  private:
    std::string header;
    std::vector<ScriptCommand> commands;
};

}  // namespace zen
