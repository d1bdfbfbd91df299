#pragma once
#include "host/game.h"

namespace game {

// Makes the objects of the level scene "1lvl".
void buildLevelScene(host::Game& g);

}  // namespace game
