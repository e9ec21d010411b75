// The headless host backend: no window, no input of its own, no pacing; the virtual clock moves 0.02 s
// (the animation interval) per frame.
#pragma once

#include "engine/headless/headless_platform.h"
#include "engine/host/host_backend.h"

namespace zen {

/// Runs frames as fast as the machine allows.
class HeadlessBackend : public HostBackend {
  public:
    explicit HeadlessBackend(bool chinese = false) : headlessPlatform(chinese) {}
    Platform& getPlatform() override { return headlessPlatform; }
    HeadlessPlatform& getHeadlessPlatform() { return headlessPlatform; }
    void waitNextFrame(float) override {}
    void pollEvents(InputSink&) override {}
    void frameDone(float interval) override { headlessPlatform.advanceClock(interval); }
    bool saveScreenshot(const std::string& path) override { return headlessPlatform.saveScreenshot(path); }

  private:
    HeadlessPlatform headlessPlatform;
};

}  // namespace zen
