// A sprite sheet with any contents beside a real picture: parsed, its frames made, then unloaded.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/file_locator.h"
#include "engine/object.h"
#include "engine/plist.h"
#include "engine/sprite_frame.h"

namespace {

std::string directory;

// A 64 x 64 PNG header: the texture cache reads only the size.
const unsigned char kPicture[] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a, 0,  0, 0, 0x0d, 'I', 'H', 'D',
                                  'R',  0,   0,   0,   64,   0,    0,    0,    64, 8, 6, 0,    0,   0};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char pattern[] = "/tmp/zorvant-fuzz-sheet-XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    directory = pattern;
    std::ofstream(directory + "/ui.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(kPicture), sizeof kPicture);
    zen::FileLocator::shared().setResourceRoot(directory);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string xml(reinterpret_cast<const char*>(data), size);
    zen::PlistValue root;
    zen::parsePlist(xml, root);
    std::ofstream(directory + "/sheet.plist", std::ios::binary | std::ios::trunc) << xml;
    zen::FrameCache& cache = zen::FrameCache::shared();
    cache.loadSheet("sheet.plist");
    cache.unloadSheet("sheet.plist");
    zen::clearReportedMissingAssets();
    zen::AutoreleasePool::shared().drain();
    return 0;
}
