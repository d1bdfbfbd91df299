/*
 * Clears RedBomb::lose on release before requesting the level scene, because LoseMenu shows its
 * table while that flag is true.
 */
#include "menus/ButtonPlay.h"

#include "host/game.h"
#include "level/RedBomb.h"
#include "menus/PressFeedback.h"

namespace game {

void ButtonPlay::onPointerPress() {
    pressFeedback(&object(), kSmallStep);
}

void ButtonPlay::onPointerRelease() {
    releaseFeedback(&object(), kSmallStep);
    RedBomb::lose = false;
    game().loadScene("1lvl");
}

}  // namespace game
