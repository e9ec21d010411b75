// The application class the engine creates once: start-up, and the app leaving for the background
// and coming back.
#pragma once

#include <string>

#include "engine/application.h"

class HostPartStandIn;

class AppShell : public zen::Application {
  public:
    AppShell() = default;
    /// Shuts the audio player down.
    ~AppShell() override;

    /// Screen, resources, texts and random seed, then the launch scene.
    bool onLaunch() override;
    /// Pauses a running game (unless its teaching hint shows), stops drawing and pauses the music.
    void onEnterBackground() override;
    /// Restarts drawing and the music (unless a game's pause holds it) and hides the waiting screens.
    void onEnterForeground() override;

    /// Runs the launch scene's loading and goes straight to the named scene; false (after listing the
    /// known names on stderr) for an unknown name.
    static bool startAt(const std::string& name);
    /// The native stand-in for the app's host part on the desktop and headless hosts, made anew by
    /// each launch (null before the first, and where a Java VM answers); tests read what the game asked of
    /// it.
    static HostPartStandIn* hostPart();
    /// Ties the layers that do not include each other: the progress store reads the platform bridge's
    /// clock, and the games' selector buttons make the selector's scene. Run by the launch (and by tests
    /// that use the store or the games without one).
    static void connectParts();
};
