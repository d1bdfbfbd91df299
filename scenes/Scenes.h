#pragma once
// Every scene of the game by name, and the one the program opens.
#include <string>
#include <vector>

#include "host/scene.h"

namespace game {

std::vector<host::SceneDef> scenes();

// The scene the program opens at launch.
std::string startScene();

}  // namespace game
