// How a bot tells its game from the others every frame without taking a whole sight: the picture
// file its background is drawn from.
#pragma once

namespace zen {
class Scene;
}

/// True when a layer of the scene draws a visible sprite of the picture file.
bool isPictureShown(zen::Scene* scene, const char* file);
