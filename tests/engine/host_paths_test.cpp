// Where the host looks for the game's data: beside the executable, installed or in a build tree.
#include "engine/host/host_paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/temp_resources.h"

namespace {

// The executable's own look-up: installed first, then the build tree's asset directory.
const std::vector<std::string> kCandidates = {"../share/games/zorvant", "../assets"};

// Each case builds its own tree and asks for the data root from the executable's place in it.
// Candidates are taken relative to the executable's folder and tried in order: from
// usr/games/zorvant the first one leads to usr/share/games/zorvant. A candidate counts only if it
// holds manifest.json as a file.
TEST(HostPaths, DataIsFoundBesideTheExecutableInstalledOrInABuildTree) {
    struct Case {
        const char* name;
        std::vector<const char*> files;
        const char* executable;
        const char* root;  // relative to the tree, "" for none
    };
    const Case cases[] = {
        {"installed",
         {"usr/share/games/zorvant/manifest.json"},
         "usr/games/zorvant",
         "usr/share/games/zorvant"},
        {"build tree", {"build/assets/manifest.json"}, "build/app/zorvant", "build/assets"},
        {"installed wins over a stray asset directory",
         {"usr/share/games/zorvant/manifest.json", "usr/assets/manifest.json"},
         "usr/games/zorvant",
         "usr/share/games/zorvant"},
        {"a directory without the marker is passed over",
         {"usr/share/games/zorvant/fonts/hylxtj.ttf", "usr/assets/manifest.json"},
         "usr/games/zorvant",
         "usr/assets"},
        {"a marker that is a directory is no marker",
         {"build/assets/manifest.json/x"},
         "build/app/zorvant",
         ""},
        {"nothing beside it", {"elsewhere/assets/manifest.json"}, "build/app/zorvant", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempResources tree;
        for (const char* file : c.files) tree.write(file, "{}");
        // An empty root means that nothing should be found, so the tree's own path must not be put
        // in front of it.
        const std::string expected = *c.root ? tree.root + "/" + c.root : "";
        EXPECT_EQ(zen::resourceRootBeside(tree.root + "/" + c.executable, kCandidates, "manifest.json"),
                  expected);
    }
}

TEST(HostPaths, TheSaveFoldersAreMadePrivate) {
    TempResources tree;
    const std::string data = tree.root + "/home/.local/share";
    const char* previous = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer from getenv. Afterwards previous serves
    // only to tell an unset variable from an empty one.
    const std::string kept = previous ? previous : "";
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    // Asking for the path also creates the folders, which the loop below relies on.
    EXPECT_EQ(zen::defaultSaveFile(), data + "/zorvant/save.db");
    // Restored before the ASSERT in the loop, which could leave the test early and pass the
    // changed variable on to later tests.
    if (previous)
        setenv("XDG_DATA_HOME", kept.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    // None of these levels is created by the test itself, so the parents must be made private too,
    // not just the last folder.
    for (const std::string& folder :
         {tree.root + "/home", tree.root + "/home/.local", data, data + "/zorvant"}) {
        struct stat info;
        ASSERT_EQ(stat(folder.c_str(), &info), 0) << folder;
        // The mask drops the file type bits. Folders made with the usual 0777 under a umask of 022
        // would show 0755 here.
        EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
    }
}

// Without a slash there is no folder to start from, so the result is empty rather than a search
// relative to the working directory.
TEST(HostPaths, AnExecutableWithoutADirectoryFindsNothing) {
    EXPECT_EQ(zen::resourceRootBeside("zorvant", kCandidates, "manifest.json"), "");
    EXPECT_EQ(zen::resourceRootBeside("", kCandidates, "manifest.json"), "");
}

TEST(HostPaths, TheExecutableIsThisTestProgram) {
    const std::string path = zen::executablePath();
    ASSERT_FALSE(path.empty());
    // The path must be absolute, so that the look-up does not depend on the working directory.
    EXPECT_EQ(path.front(), '/');
    // (the program's name as started: test_engine, or test_all where one program holds every test)
    EXPECT_EQ(path.substr(path.rfind('/') + 1), program_invocation_short_name);
}

}  // namespace
