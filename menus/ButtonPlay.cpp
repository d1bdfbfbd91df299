/*
 * On release, clears the loss flag and loads the level scene, where SpawnBombs::onStart reads
 * which level is stored.
 */
#include "menus/ButtonPlay.h"

#include "host/game.h"
#include "host/press.h"
#include "level/RedBomb.h"

namespace game {

void ButtonPlay::onPointerPress() {
    host::pressFeedback(&object(), host::kSmallStep);
}

void ButtonPlay::onPointerRelease() {
    host::releaseFeedback(&object(), host::kSmallStep);
    RedBomb::lose = false;
    game().loadScene("1lvl");
}

}  // namespace game
