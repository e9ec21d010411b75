// Resource look-up: a resource root and a search directory ("hd") tried first.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zen {

/// Finds resource files by relative name ("game/ui.plist", "fonts/hylxtj.ttf").
class FileLocator {
  public:
    /// The one locator of the program.
    static FileLocator& shared();
    /// Directory all resource names are relative to.
    void setResourceRoot(const std::string& directory);
    const std::string& getResourceRoot() const { return root; }
    /// A subdirectory of the root tried before the root itself ("" for none).
    void setSearchDirectory(const std::string& directory);
    /// The subdirectory tried first ("" for none).
    const std::string& getSearchDirectory() const { return searchDirectory; }
    /// The full path of an existing file, or "" when there is none (no report).
    std::string fullPath(const std::string& name) const;
    /// True when fullPath(name) was found in the search directory.
    bool isInSearchDirectory(const std::string& fullPath) const;
    /// Reads a whole file; false when it cannot be read.
    static bool readFile(const std::string& fullPath, std::string& contents);
    /// A host that brings files in while the game runs (the web page) says here which names are on
    /// their way: such a file is not missing yet, only not here (null: every file is here or missing).
    using ArrivalCheck = std::function<bool(const std::string& name)>;
    void setArrivalCheck(ArrivalCheck check) { onItsWay = std::move(check); }
    /// True while `name` is not here but on its way.
    bool isOnItsWay(const std::string& name) const {
        return onItsWay && fullPath(name).empty() && onItsWay(name);
    }

  private:
    std::string root = ".";
    std::string searchDirectory;
    ArrivalCheck onItsWay;
};

/// Reports a missing asset once per name: "missing asset: NAME" on stderr, or "missing asset: NAME
/// (WHY)" when the file is there but cannot be used.
void reportMissingAsset(const std::string& name, const std::string& why = "");
/// Caps on asset files, since what a loader spends follows their size (an effect is decoded whole, a
/// sheet list parsed whole; a song is streamed, and its cap only keeps out absurd files).
constexpr long long kEffectFileCap = 256 * 1024;
constexpr long long kSongFileCap = 16 * 1024 * 1024;
constexpr long long kSheetListFileCap = 1024 * 1024;
/// True when the file at `fullPath` is at most `cap` bytes; otherwise reports `name` missing with its
/// size and `what` it is ("an effect", ...).
bool isWithinAssetCap(const std::string& name, const std::string& fullPath, long long cap, const char* what);
/// Names reported so far (tests assert it stays empty).
const std::vector<std::string>& reportedMissingAssets();
/// Says once when the resource root is no folder; the assets then missed are counted without a line
/// each. False when it is missing.
bool checkAssetFolder(const std::string& root);
/// Forgets the reported names, so each is reported again once.
void clearReportedMissingAssets();

}  // namespace zen
