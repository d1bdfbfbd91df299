#pragma once
// A window file that reaches into the game.
#include "host/game.h"
#include "scenes/Scenes.h"
