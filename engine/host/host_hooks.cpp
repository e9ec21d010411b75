// The registry of the game's handlers that the host's frame loop calls.
#include "engine/host/host_hooks.h"

namespace zen {

// Holds the callbacks a game plugs into the host and calls them when the frame loop asks. A
// missing handler is not an error: start counts as success, autoplay does nothing and a command
// returns false.
HostHooks& HostHooks::shared() {
    static HostHooks* const hooks = new HostHooks();
    return *hooks;
}

bool HostHooks::runStartHandler(const std::string& name) const {
    return !startHandler || startHandler(name);
}

void HostHooks::runAutoplayHandler() const {
    if (autoplayHandler) autoplayHandler();
}

int HostHooks::addFrameHandler(std::function<void()> handler) {
    // Ids keep rising, even across reset, so an old id cannot remove a newer handler.
    const int id = nextFrameHandlerId++;
    frameHandlers[id] = std::move(handler);
    return id;
}

void HostHooks::removeFrameHandler(int id) {
    frameHandlers.erase(id);
}

void HostHooks::runFrameHandlers() {
    if (frameHandlers.empty()) return;
    // Handlers may add or remove handlers: run those present now that are still present.
    std::vector<int> ids;
    for (const auto& entry : frameHandlers) ids.push_back(entry.first);
    for (int id : ids) {
        auto it = frameHandlers.find(id);
        if (it == frameHandlers.end()) continue;
        // The copy keeps the callable alive if it removes itself. With ids 1, 2 and 3, if 1
        // removes 2 and adds 4, this pass runs 1 and 3.
        const std::function<void()> handler = it->second;
        handler();
    }
}

void HostHooks::setCommandHandler(const std::string& command, CommandHandler handler) {
    // An empty handler unregisters the command, so runCommand never calls an empty function.
    if (handler) {
        commandHandlers[command] = std::move(handler);
    } else {
        commandHandlers.erase(command);
    }
}

bool HostHooks::runCommand(const std::string& command, const std::vector<std::string>& arguments) const {
    auto it = commandHandlers.find(command);
    if (it == commandHandlers.end()) return false;
    const CommandHandler handler = it->second;
    handler(arguments);
    return true;
}

void HostHooks::reset() {
    options = HostOptions();
    startHandler = nullptr;
    autoplayHandler = nullptr;
    frameHandlers.clear();
    commandHandlers.clear();
}

}  // namespace zen
