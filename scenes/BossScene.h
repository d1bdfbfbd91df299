#pragma once
#include "host/game.h"

namespace game {

// Makes the objects of the boss scene "Boss".
void buildBossScene(host::Game& g);

}  // namespace game
