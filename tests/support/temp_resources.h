// Temporary resource trees for tests: a directory made for the test, set as the resource root.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/file_locator.h"

/// A temporary resource root; restores the previous root and removes the files when it goes.
class TempResources {
  public:
    TempResources() : previousRoot(zen::FileLocator::shared().getResourceRoot()) {
        char pattern[] = "/tmp/zen-test-XXXXXX";
        const char* made = mkdtemp(pattern);
        root = made ? made : "/tmp/zen-test";
        zen::FileLocator::shared().setResourceRoot(root);
    }
    ~TempResources() {
        zen::FileLocator::shared().setResourceRoot(previousRoot);
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    TempResources(const TempResources&) = delete;
    TempResources& operator=(const TempResources&) = delete;

    /// The absolute path of `name` relative to the root, its directories made.
    std::string pathOf(const std::string& name) const {
        std::filesystem::path path = std::filesystem::path(root) / name;
        std::filesystem::create_directories(path.parent_path());
        return path.string();
    }
    /// Writes a file at a path relative to the root, making its directories.
    void write(const std::string& name, const std::string& contents) const {
        std::ofstream(pathOf(name), std::ios::binary) << contents;
    }
    /// The start of a PNG file of the given size: enough for the texture cache, which reads only the header.
    void writePng(const std::string& name, unsigned width, unsigned height) const {
        std::string bytes("\x89PNG\r\n\x1a\n", 8);
        bytes += std::string("\0\0\0\x0d", 4) + "IHDR";
        for (unsigned value : {width, height})
            for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((value >> shift) & 0xff);
        bytes += std::string("\x08\x06\0\0\0", 5) + std::string(4, '\0');
        write(name, bytes);
    }

    std::string root;

  private:
    std::string previousRoot;
};
