/*
 * A release clears the loss flag and stores level 1 before it asks for the scene, so both are set
 * when the scene starts.
 */
#include "menus/PalybUT.h"

#include "host/game.h"
#include "host/prefs.h"
#include "host/press.h"
#include "level/RedBomb.h"

namespace game {

void PalybUT::onPointerPress() {
    host::pressFeedback(&object(), host::kSmallStep);
}

void PalybUT::onPointerRelease() {
    host::releaseFeedback(&object(), host::kSmallStep);
    RedBomb::lose = false;
    prefs().set("Level", 1);
    game().loadScene("1lvl");
}

}  // namespace game
