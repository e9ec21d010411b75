// The input recorder: events as script lines with @FRAME prefixes.
#include "engine/host/input_recorder.h"

#include <cstdio>

#include "engine/output_file.h"

namespace zen {

// Collects input events as script commands in memory and turns them into a script file at the end.
// Events are appended in arrival order, which the file keeps. The text comes from the script
// printer, so the script parser can read it back.
void InputRecorder::touch(long long frame, TouchPhase phase, int id, Vec2 point) {
    ScriptCommand command;
    command.atFrame = frame;
    // Any phase other than these three is recorded as CANCEL.
    command.kind = phase == TouchPhase::BEGAN   ? ScriptCommand::Kind::DOWN
                   : phase == TouchPhase::MOVED ? ScriptCommand::Kind::MOVE
                   : phase == TouchPhase::ENDED ? ScriptCommand::Kind::UP
                                                : ScriptCommand::Kind::CANCEL;
    command.id = id;
    command.point = point;
    commands.push_back(command);
}

// Fits kinds without arguments, such as BACK, as nothing but frame and kind is filled in.
void InputRecorder::simple(long long frame, ScriptCommand::Kind kind) {
    ScriptCommand command;
    command.atFrame = frame;
    command.kind = kind;
    commands.push_back(command);
}

void InputRecorder::systemTime(long long frame, long long minutes) {
    ScriptCommand command;
    command.atFrame = frame;
    command.kind = ScriptCommand::Kind::SYSTIME;
    command.count = minutes;
    commands.push_back(command);
}

bool InputRecorder::save(const std::string& path, long long endFrame) const {
    std::string text;
    // The parser drops text from '#' on, so the header has no effect on replay.
    if (!header.empty()) text += "# " + header + "\n";
    for (const ScriptCommand& command : commands) text += formatScriptCommand(command) + "\n";
    // Added here because quits are not recorded as events. An endFrame of 120 gives "@120 quit".
    ScriptCommand end;
    end.atFrame = endFrame;
    end.kind = ScriptCommand::Kind::QUIT;
    text += formatScriptCommand(end) + "\n";
    std::string why;
    if (writeOutputFile(path, text, why)) return true;
    std::fprintf(stderr, "cannot write record %s: %s\n", path.c_str(), why.c_str());
    return false;
}

}  // namespace zen
