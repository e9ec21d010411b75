// The template game's bot: the button, where it is drawn.
#include "autoplay/Game8Bot.h"

Gesture Game8Bot::decide() {
    const Sight* seen = lastSeen();
    const SeenSprite* button = seen ? seen->first("gameui/confirm_01.png") : nullptr;
    return button ? Gesture::tap(button->position) : Gesture();
}
