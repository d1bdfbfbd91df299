/*
 * Puts the class-wide pageOfShop back to 1 on press; release then clears RedBomb::lose and
 * requests the main menu.
 */
#include "menus/ShopButton.h"

#include "host/game.h"
#include "level/RedBomb.h"
#include "menus/ArrowButtonShop.h"
#include "menus/PressFeedback.h"

namespace game {

void ShopButton::onPointerPress() {
    pressFeedback(&object(), kSmallStep);
    ArrowButtonShop::pageOfShop = 1;
}

void ShopButton::onPointerRelease() {
    releaseFeedback(&object(), kSmallStep);
    RedBomb::lose = false;
    game().loadScene("MainMenu");
}

}  // namespace game
