/*
 * Restores the time scale before loading, since SpawnBombs::Pause may have set it to 0.
 */
#include "menus/ButtonHome.h"

#include "host/game.h"

namespace game {

void ButtonHome::GoHome(host::Game& game) {
    game.setTimeScale(1);
    game.loadScene("MainMenu");
}

}  // namespace game
