/*
 * Stores level 1 and clears RedBomb::lose before requesting the scene, where ButtonPlay leaves the
 * stored level as it is.
 */
#include "menus/PalybUT.h"

#include "host/game.h"
#include "host/prefs.h"
#include "level/RedBomb.h"
#include "menus/PressFeedback.h"

namespace game {

void PalybUT::onPointerPress() {
    pressFeedback(&object(), kSmallStep);
}

void PalybUT::onPointerRelease() {
    releaseFeedback(&object(), kSmallStep);
    RedBomb::lose = false;
    prefs().set("Level", 1);
    game().loadScene("1lvl");
}

}  // namespace game
