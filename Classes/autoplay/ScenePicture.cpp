// The background check of the bots.
#include "autoplay/ScenePicture.h"

#include "autoplay/AutoPlayer.h"
#include "engine/scene.h"
#include "engine/sprite.h"

// Searches just the direct children of the scene's layers, and checks each sprite's own visibility
// but not its layer's.
bool isPictureShown(zen::Scene* scene, const char* file) {
    if (!scene) return false;
    for (zen::Node* layer : scene->getChildren())
        for (zen::Node* child : layer->getChildren())
            if (auto* sprite = dynamic_cast<zen::Sprite*>(child))
                if (sprite->isVisible() && sprite->getFileName() == file) return true;
    return false;
}

// The null test comes first, since a file name must not be compared with a null pointer.
bool AutoPlayer::canPlay(zen::Scene* scene) const {
    return gamePicture && isPictureShown(scene, gamePicture);
}
