/*
 * The press puts the shared shop page back to 1; the release clears the loss flag before it asks
 * for the main menu.
 */
#include "menus/ShopButton.h"

#include "host/game.h"
#include "host/press.h"
#include "level/RedBomb.h"
#include "menus/ArrowButtonShop.h"

namespace game {

void ShopButton::onPointerPress() {
    host::pressFeedback(&object(), host::kSmallStep);
    ArrowButtonShop::pageOfShop = 1;
}

void ShopButton::onPointerRelease() {
    host::releaseFeedback(&object(), host::kSmallStep);
    RedBomb::lose = false;
    game().loadScene("MainMenu");
}

}  // namespace game
