#pragma once
// scenes/: the scene data, the controls and game::makeGame(), which puts the game together for an entry point.
#include "host/game.h"

namespace game {

// Makes the objects of the boss scene "Boss".
void buildBossScene(host::Game& g);

}  // namespace game
