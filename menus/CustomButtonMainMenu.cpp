/*
 * Press and release must use the same step, or the button's scale would drift; release also clears
 * RedBomb::lose.
 */
#include "menus/CustomButtonMainMenu.h"

#include "host/game.h"
#include "level/RedBomb.h"
#include "menus/PressFeedback.h"

namespace game {

void CustomButtonMainMenu::onPointerPress() {
    pressFeedback(&object(), kMenuStep);
}

void CustomButtonMainMenu::onPointerRelease() {
    releaseFeedback(&object(), kMenuStep);
    RedBomb::lose = false;
    game().loadScene("CustomShop");
}

}  // namespace game
