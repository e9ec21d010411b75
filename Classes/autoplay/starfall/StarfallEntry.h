// The template game's entry in the table of games.
#pragma once

#include "view/data/GameDef.h"

/// Its definition, field by field.
GameDef starfallEntry();
