// What the game can plug into the host: the start scene, the autoplay bot, per-frame input and extra
// script commands (e.g. "systime", answered by the game's host-part stand-in).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/host/host_options.h"

namespace zen {

/// The registry between the host's frame loop and the game. The host fills in the options before the
/// app is created; the game registers its handlers (usually from its launch) and reads the options.
class HostHooks {
  public:
    static HostHooks& shared();

    /// The run's options (memory, seed, mute, autoplay, start scene, ...).
    const HostOptions& getOptions() const { return options; }
    void setOptions(const HostOptions& value) { options = value; }

    /// Called once after the app's launch when `--start NAME` was given; returns false for an unknown
    /// name (the handler prints the known ones) and the host then exits with status 2.
    using StartHandler = std::function<bool(const std::string& name)>;
    void setStartHandler(StartHandler handler) { startHandler = std::move(handler); }
    /// Runs the start handler; true when there is none (the name is then ignored).
    bool runStartHandler(const std::string& name) const;

    /// Called once after the app's launch (and the start handler) when `--autoplay` was given.
    void setAutoplayHandler(std::function<void()> handler) { autoplayHandler = std::move(handler); }
    void runAutoplayHandler() const;

    /// Called every frame after the host delivered its input and before Director::mainLoop (a bot may
    /// dispatch touches from here). Returns an id for removeFrameHandler.
    int addFrameHandler(std::function<void()> handler);
    void removeFrameHandler(int id);
    void runFrameHandlers();

    /// A script command the game answers, with its arguments as written. "systime" is one: the host
    /// checks its argument (an integer) and passes it on; without a handler the command is ignored.
    using CommandHandler = std::function<void(const std::vector<std::string>& arguments)>;
    void setCommandHandler(const std::string& command, CommandHandler handler);
    /// Runs the command's handler; false when none is registered.
    bool runCommand(const std::string& command, const std::vector<std::string>& arguments) const;

    /// Drops every handler and restores default options (between tests).
    void reset();

  private:
    HostOptions options;
    StartHandler startHandler;
    std::function<void()> autoplayHandler;
    std::map<int, std::function<void()>> frameHandlers;
    int nextFrameHandlerId = 1;
    std::map<std::string, CommandHandler> commandHandlers;
};

}  // namespace zen
