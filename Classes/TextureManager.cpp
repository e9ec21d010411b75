// The process-wide holder of the current scene layer.
#include "TextureManager.h"

TextureManager* TextureManager::shared() {
    // Made once and kept for the whole process, like the engine's own caches.
    static TextureManager* const instance = new TextureManager();
    return instance;
}
