// A minimal platform for unit tests: a settable clock and language, message boxes recorded.
#pragma once

#include <string>
#include <vector>

#include "engine/platform.h"

class TestPlatform : public zen::Platform {
  public:
    /// Installs itself as the current platform; the previous one comes back on destruction.
    TestPlatform() : previous(zen::platform()) { zen::setPlatform(this); }
    ~TestPlatform() override { zen::setPlatform(previous); }

    bool isLanguageChinese() override { return chinese; }
    zen::TimeOfDay timeOfDay() override { return now; }
    void showMessageBox(const std::string& title, const std::string& text) override {
        messages.push_back(title + ": " + text);
    }
    zen::TextLayout layoutText(const std::string&, float, const std::string&, float) override { return {}; }
    zen::Renderer* renderer() override { return nullptr; }
    zen::AudioPlayer* audio() override { return nullptr; }

    bool chinese = false;
    zen::TimeOfDay now;
    /// "TITLE: TEXT" of every message box shown.
    std::vector<std::string> messages;

  private:
    zen::Platform* previous;
};
