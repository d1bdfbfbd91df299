/*
 * On release, clears the loss flag and then opens the skin shop; press and release use the same
 * step for their feedback.
 */
#include "menus/CustomButtonMainMenu.h"

#include "host/game.h"
#include "host/press.h"
#include "level/RedBomb.h"

namespace game {

void CustomButtonMainMenu::onPointerPress() {
    host::pressFeedback(&object(), host::kMenuStep);
}

void CustomButtonMainMenu::onPointerRelease() {
    host::releaseFeedback(&object(), host::kMenuStep);
    RedBomb::lose = false;
    game().loadScene("CustomShop");
}

}  // namespace game
