#pragma once
// The game put together for an entry point: its scenes, the scene it opens,
// its controls, its class-wide fields, its stored keys and the rules a store
// is read by.
#include "host/setup.h"

namespace game {

host::GameSetup makeGame();

}  // namespace game
