// Temporary file names of the SDL tests: ctest runs tests in parallel processes, so each process
// writes its own files.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

/// `name` in the temporary directory, prefixed with this process's id.
inline std::string scratchPath(const std::string& name) {
    return ::testing::TempDir() + "zorvant_" + std::to_string(getpid()) + "_" + name;
}
